// The first-run copy: puts every world's initial star file into the data folder unless a file
// is already there, then loads the progression model a moment later.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

class InitDataToSDAndroid : public engine::Component {
public:
    // A text resource: `name` is the file's name without folder or extension.
    struct TextAsset {
        std::string name;
        std::string text;
    };

    InitDataToSDAndroid() { m_usesUpdate = false; }

    static InitDataToSDAndroid* Instance;

    std::vector<TextAsset> m_data; // the initial star files, set by the scene
    bool m_bLoadDataDone = false;  // every star file is in the data folder

    // The initial star files of every world from the content folder; throws std::runtime_error
    // with "file: place: rule" when one is missing or breaks the star-file rules, or holds
    // other than `levelsPerWorld` levels (when that is given).
    static std::vector<TextAsset> LoadInitialStarFiles(const std::filesystem::path& contentDir,
                                                       int32_t levelsPerWorld = 0);
    // A surviving object carrying the copy; its files are written before this returns.
    static InitDataToSDAndroid* Create(std::vector<TextAsset> data);
    // Writes each asset to data folder + "/" + name + ".xml" where no file exists yet, after
    // removing the temporary files of saves that were killed.
    static void CopyMissingFiles(const std::vector<TextAsset>& assets);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine IeLoadProgression();
};
