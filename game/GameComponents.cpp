/*
 * Hands the game's component classes, one call each, to the host's ComponentRegistry. The one
 * function takes no arguments and keeps no state of its own, so what it leaves behind is what the
 * registry holds. Each class is passed only as a template argument, which is why the headers of
 * the components are gathered here. The calls are grouped by area of the game, and no call uses
 * the result of another.
 */
#include "game/GameComponents.h"

#include "game/battle/ActiveGunActor.h"
#include "game/battle/AttackFieldHolder.h"
#include "game/battle/Bullet.h"
#include "game/battle/CancelGunActor.h"
#include "game/battle/EnemyActor.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/EnemyVehicle.h"
#include "game/battle/EnemyWeaponActor.h"
#include "game/battle/FlagReferanceActor.h"
#include "game/battle/GroupActor.h"
#include "game/battle/HumanActor.h"
#include "game/battle/HumanManager.h"
#include "game/battle/HumanPositionFindActor.h"
#include "game/battle/HumanSpawnManager.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/common/FeelingManager.h"
#include "game/common/ProductionLineManager.h"
#include "game/common/TimeManager.h"
#include "game/level/BattleCamera.h"
#include "game/level/HitFlash.h"
#include "game/level/LevelResults.h"
#include "game/player/CameraFollowScript.h"
#include "game/player/CameraManager.h"
#include "game/player/DeathShow.h"
#include "game/player/FloatingTJoystick.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerControllerActor.h"
#include "game/player/PlayerManager.h"
#include "game/player/PoolHolder.h"
#include "game/player/TJoystick.h"
#include "game/player/TourLetterbox.h"
#include "game/player/TutorialArrow.h"
#include "game/player/TutorialGuide.h"
#include "game/production/ArmActor.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/ArmMontagePosCheckActor.h"
#include "game/production/ArmPosActor.h"
#include "game/production/ArmPosCheckActor.h"
#include "game/production/ArmSpawnActor.h"
#include "game/production/ArmorPosCheckActor.h"
#include "game/production/BodyActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/BodyMontagePosCheckActor.h"
#include "game/production/BodyPosActor.h"
#include "game/production/BodyPosCheckActor.h"
#include "game/production/BodySpawnActor.h"
#include "game/production/CollectableActor.h"
#include "game/production/FullActor.h"
#include "game/production/GoldDropActor.h"
#include "game/production/GoldSetterActor.h"
#include "game/production/HeadActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/HeadPosCheckActor.h"
#include "game/production/HeadSpawnActor.h"
#include "game/production/ItemControllerActor.h"
#include "game/production/LegActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/production/LegMontagePosCheckActor.h"
#include "game/production/LegPosActor.h"
#include "game/production/LegPosCheckActor.h"
#include "game/production/LegSpawnActor.h"
#include "game/production/OpenDoorActor.h"
#include "game/production/PlayerStackingActor.h"
#include "game/production/SpaceForSpawnActor.h"
#include "game/production/wantedSetterActor.h"
#include "game/robots/BarbellActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/EyesActor.h"
#include "game/robots/GymHolder.h"
#include "game/robots/GymManager.h"
#include "game/robots/GymPosActor.h"
#include "game/robots/GymQueActor.h"
#include "game/robots/LimitManager.h"
#include "game/robots/PolygonHolder.h"
#include "game/robots/PushPolygonButtonActor.h"
#include "game/robots/PushSequanceActor.h"
#include "game/robots/PushWarButtonActor.h"
#include "game/robots/QueueManager.h"
#include "game/robots/RobotActor.h"
#include "game/robots/RobotManager.h"
#include "game/robots/RobotSpawnActor.h"
#include "game/robots/TrainingManager.h"
#include "game/robots/TrainingPosActor.h"
#include "game/robots/TrainingQueActor.h"
#include "game/robots/WarActor.h"
#include "game/robots/WarDoorActor.h"
#include "game/robots/WarDoorBackActor.h"
#include "game/robots/WarManager.h"
#include "game/robots/WarQueActor.h"
#include "game/robots/faractor.h"
#include "game/robots/targetactor.h"
#include "game/upgrades/GymQueueUpgrade.h"
#include "game/upgrades/HelperSpecial.h"
#include "game/upgrades/HelperZoneSpecial.h"
#include "game/upgrades/InnerSectionSpecial.h"
#include "game/upgrades/PolygonQueueUpgrade.h"
#include "game/upgrades/UpgradeArea.h"
#include "game/upgrades/WarQueUpgrade.h"
#include "host/core/ComponentType.h"

namespace game {

// Call this before loading a scene or template that names one of these classes. There is no guard
// against a second call here: what a repeated registration does is up to the registry.
void RegisterGameComponents() {
    using host::ComponentRegistry;
    // Player, input, camera and level composition.
    ComponentRegistry::Register<Game::Managers::TimeManager>();
    // The playability check starts from this class for the player: it finds the one in the world
    // and follows its player and joystick references.
    ComponentRegistry::Register<Game::Managers::PlayerManager>();
    // A different class from Vantoro::Managers::GameManager, which the playability check looks for
    // together with LevelManager. Neither of those two is in this list.
    ComponentRegistry::Register<Game::Managers::GameManagerPlus>();
    ComponentRegistry::Register<Game::Managers::CameraManager>();
    // The check reads moveForce from this component on the player's object, and reports a player
    // without it as unable to move.
    ComponentRegistry::Register<Game::Actors::Player::PlayerControllerActor>();
    ComponentRegistry::Register<Game::Helpers::TJoystick::TJoystick>();
    // Registered besides TJoystick because each call covers just the type it names. The player
    // manager's joystick reference leads to this one, whose deadZone has to be at least 0 and
    // below 1.
    ComponentRegistry::Register<Game::Helpers::TJoystick::FloatingTJoystick>();
    // From here on many names carry no namespace. They are found from inside `game` by looking
    // outwards to the global namespace; `game` and `Game` are two separate namespaces, so classes
    // of the latter must be written with their full path.
    ComponentRegistry::Register<LevelSpecial>();
    ComponentRegistry::Register<PoolHolder>();
    ComponentRegistry::Register<TutorialArrow>();
    ComponentRegistry::Register<TutorialGuide>();
    ComponentRegistry::Register<CameraFollowScript>();
    ComponentRegistry::Register<BattleCamera>();
    ComponentRegistry::Register<TourLetterbox>();
    ComponentRegistry::Register<LevelResults>();
    ComponentRegistry::Register<HitFlash>();
    ComponentRegistry::Register<DeathShow>();
    // Production.
    ComponentRegistry::Register<Game::Managers::ProductionLineManager>();
    ComponentRegistry::Register<HeadCreatorAreaActor>();
    ComponentRegistry::Register<BodyCreatorAreaActor>();
    ComponentRegistry::Register<ArmCreatorAreaActor>();
    ComponentRegistry::Register<LegCreatorAreaActor>();
    // Listed with production, yet it also holds playerHP, the hit points that must be above 0 for
    // the player to survive the start of a level.
    ComponentRegistry::Register<PlayerStackingActor>();
    ComponentRegistry::Register<HeadSpawnActor>();
    ComponentRegistry::Register<BodySpawnActor>();
    ComponentRegistry::Register<ArmSpawnActor>();
    ComponentRegistry::Register<LegSpawnActor>();
    ComponentRegistry::Register<HeadActor>();
    ComponentRegistry::Register<BodyActor>();
    ComponentRegistry::Register<ArmActor>();
    ComponentRegistry::Register<LegActor>();
    ComponentRegistry::Register<OpenDoorActor>();
    ComponentRegistry::Register<HeadPosCheckActor>();
    ComponentRegistry::Register<BodyPosCheckActor>();
    ComponentRegistry::Register<ArmPosCheckActor>();
    ComponentRegistry::Register<LegPosCheckActor>();
    // This family has body, arm and leg but no head, and so has the BodyPosActor family below. The
    // creator area, spawn, part and PosCheck families above have all four parts, so a change made
    // for each part has to follow the families as they are.
    ComponentRegistry::Register<BodyMontagePosCheckActor>();
    ComponentRegistry::Register<ArmMontagePosCheckActor>();
    ComponentRegistry::Register<LegMontagePosCheckActor>();
    // Not a variant spelling of ArmPosCheckActor a few lines up: both types exist and both are
    // registered.
    ComponentRegistry::Register<ArmorPosCheckActor>();
    ComponentRegistry::Register<BodyPosActor>();
    ComponentRegistry::Register<ArmPosActor>();
    ComponentRegistry::Register<LegPosActor>();
    ComponentRegistry::Register<ItemControllerActor>();
    ComponentRegistry::Register<GoldSetterActor>();
    ComponentRegistry::Register<SpaceForSpawnActor>();
    ComponentRegistry::Register<CollectableActor>();
    ComponentRegistry::Register<GoldDropActor>();
    ComponentRegistry::Register<FullActor>();
    // The lower-case first letter belongs to the class name, as with faractor and targetactor
    // below. C++ names are case-sensitive, so the spelling here must match the declaration
    // exactly.
    ComponentRegistry::Register<wantedSetterActor>();
    // Robots and stations.
    ComponentRegistry::Register<Game::Managers::LimitManager>();
    ComponentRegistry::Register<Game::Managers::QueueManager>();
    ComponentRegistry::Register<ButtonSpecial>();
    ComponentRegistry::Register<GymHolder>();
    ComponentRegistry::Register<PolygonHolder>();
    // Holds the reference to the robot template. The playability check looks for AIPath components
    // in that template and wants their maxSpeed above 0 and at most 100.
    ComponentRegistry::Register<Game::Managers::RobotManager>();
    ComponentRegistry::Register<Game::Managers::GymManager>();
    ComponentRegistry::Register<Game::Managers::TrainingManager>();
    ComponentRegistry::Register<Game::Managers::WarManager>();
    ComponentRegistry::Register<RobotActor>();
    ComponentRegistry::Register<RobotSpawnActor>();
    ComponentRegistry::Register<GymQueActor>();
    ComponentRegistry::Register<TrainingQueActor>();
    ComponentRegistry::Register<WarQueActor>();
    ComponentRegistry::Register<PushPolygonButtonActor>();
    ComponentRegistry::Register<PushWarButtonActor>();
    ComponentRegistry::Register<PushSequanceActor>();
    ComponentRegistry::Register<GymPosActor>();
    ComponentRegistry::Register<BarbellActor>();
    ComponentRegistry::Register<TrainingPosActor>();
    ComponentRegistry::Register<WarActor>();
    ComponentRegistry::Register<WarDoorActor>();
    ComponentRegistry::Register<WarDoorBackActor>();
    ComponentRegistry::Register<EyesActor>();
    ComponentRegistry::Register<faractor>();
    ComponentRegistry::Register<targetactor>();
    // Battle.
    ComponentRegistry::Register<Game::Managers::HumanManager>();
    // Holds the three enemy templates, infantrySoldier, tank and minigunSoldier, that the posts of
    // a level can ask for. Without this manager no enemy appears.
    ComponentRegistry::Register<Game::Managers::HumanSpawnManager>();
    ComponentRegistry::Register<AttackFieldHolder>();
    ComponentRegistry::Register<Game::Managers::EnemyManager>();
    ComponentRegistry::Register<EnemyActor>();
    ComponentRegistry::Register<ActiveGunActor>();
    ComponentRegistry::Register<Bullet>();
    ComponentRegistry::Register<CancelGunActor>();
    // Carries its own hp field, separate from HumanActor.humanHP, so a limit on enemy hit points
    // has to be applied to both classes.
    ComponentRegistry::Register<EnemyVehicle>();
    ComponentRegistry::Register<EnemyWeaponActor>();
    ComponentRegistry::Register<FlagReferanceActor>();
    ComponentRegistry::Register<GroupActor>();
    ComponentRegistry::Register<HumanActor>();
    // Works as a pair with HumanTargetPositionActor: this one is the spawner, and its
    // myPositionScripts lists the posts it sends enemies to. A level needs both, since a post that
    // no spawner lists stays empty.
    ComponentRegistry::Register<HumanPositionFindActor>();
    ComponentRegistry::Register<HumanTargetPositionActor>();
    // Upgrades.
    ComponentRegistry::Register<Game::Managers::FeelingManager>();
    ComponentRegistry::Register<HelperSpecial>();
    ComponentRegistry::Register<HelperZoneSpecial>();
    ComponentRegistry::Register<InnerSectionSpecial>();
    ComponentRegistry::Register<UpgradeArea>();
    ComponentRegistry::Register<WarQueUpgrade>();
    ComponentRegistry::Register<PolygonQueueUpgrade>();
    // A new component takes two edits in this file: the include of its header at the top and a
    // Register call in the fitting group. Without the include the build stops at the unknown name,
    // but a forgotten call gives no error when building.
    ComponentRegistry::Register<GymQueueUpgrade>();
}

}  // namespace game
