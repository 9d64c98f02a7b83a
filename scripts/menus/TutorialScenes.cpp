// The two tutorial scenes, 9 "Tutorial Single" and 10 "Tutorial Multi": their
// scripts do nothing (the scene's back button behaviour leads out).

#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

template <int SceneId>
class TutorialScene : public SceneScript {};

using SceneEvents_9 = TutorialScene<9>;
using SceneEvents_10 = TutorialScene<10>;

TARVEX_REGISTER_SCRIPT(SceneEvents_9);
TARVEX_REGISTER_SCRIPT(SceneEvents_10);

}  // namespace scripts
