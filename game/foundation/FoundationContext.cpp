/*
 * Supplies the one shared context, created on first use, and a default-constructed configuration
 * for when none is attached.
 */
#include "game/foundation/FoundationContext.h"

#include "game/foundation/GameConfgData.h"

FoundationContext& FoundationContext::Current() {
    static FoundationContext context;
    return context;
}

const GameConfgData& FoundationContext::Config() const {
    static const GameConfgData initialValues;
    return gameConfig ? *gameConfig : initialValues;
}
