#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace gf {

/// The dialogs and HUD pieces of a race, filled by scene content.
struct Game_Dialogues {
    Ref<SceneObject> LevelComplete;      ///< win dialog of every level but the last
    Ref<SceneObject> FinalComplete;      ///< win dialog of the last level (no next level)
    Ref<SceneObject> LevelFailed;        ///< loss dialog
    Ref<SceneObject> GameExit;           ///< exit dialog opened by the back key
    Ref<SceneObject> Instruction_Panel;  ///< the level briefing
    Ref<SceneObject> LoadingScreen;      ///< cover shown while leaving the scene
    Ref<SceneObject> Timer;              ///< race clock display
    Ref<Text> Timer_txt;                 ///< race clock label, "mm:ss"
    Ref<Text> InstructionText;           ///< briefing text
    Ref<SceneObject> StartTimer_Obj;     ///< start countdown display
    Ref<Text> Start_Timer_txt;           ///< start countdown label: "3", "2", "1", "GO"
};

}  // namespace gf
