// Per-platform game information: links, addresses and ad identifiers.
#pragma once

#include <string>

#include "game/foundation/TheEnumManager.h"

class InfoGame {
public:
    TheEnumManager::PLATFORM ePlatform = TheEnumManager::PLATFORM::android;
    std::string NAME_GAME;
    std::string strLinkMoreGame;
    std::string strLinkLike;
    std::string strFacebook;
    std::string sprLogoPNG; // resource path of the logo sprite, e.g. "UI/Logo"
    std::string strEmailReport;
    std::string strEmailUser;
    std::string strAdmob_Id_Banner;
    std::string strAdmob_Id_Interstitital;
    std::string strAdmob_Id_VideoReward;
    std::string strVistraAdsId;
};
