// Constants of the game and of its framework, grouped as the code reads them
// (Constants::SaveKeys::FUserDataKey). Groups are namespaces, so a module may add its own
// group next to its code by reopening Constants.
#pragma once

namespace Constants {

// Keys of the game's own saved values.
namespace SaveKeys {
inline constexpr const char* FUserDataKey = "UserData";
inline constexpr const char* ShowCarHealth = "bShowCarHealth";
inline constexpr const char* AutoMoveFlag = "bAutoMoveFlag";
inline constexpr const char* StatsKey = "DefaultStatsSaveKey";
inline constexpr const char* LootBoxesKey = "LootBoxesKey";
inline constexpr const char* CarBPProviderKey = "CarBPProviderSaveKey";
inline constexpr const char* TaskMasterKey = "TaskMasterSaveKey";
inline constexpr const char* RateUsResult = "RateUsResult";
inline constexpr const char* RateUsLastShow = "RateUsLastShow";
inline constexpr const char* HasUser = "bHasUser";
}  // namespace SaveKeys

// Keys of the framework's preference values.
namespace UserPrefKeys {
inline constexpr const char* UserEKey = "MB280XGHJ";
inline constexpr const char* Lang = "Lang";
inline constexpr const char* VisitedTime = "VisitedTime";
inline constexpr const char* LastActiveTime = "LastActiveTime";
inline constexpr const char* Vibration = "VibrOnOff";
inline constexpr const char* Sounds = "SFXOnOff";
inline constexpr const char* BGMusic = "BGMusicOnOff";
}  // namespace UserPrefKeys

namespace ItemTypes {
inline constexpr const char* LootBox = "LootBox";
inline constexpr const char* Resource = "Resource";
}  // namespace ItemTypes

namespace UserStats {
inline constexpr const char* TotalCombats = "TotalCombats";
inline constexpr const char* TotalWins = "TotalWins";
inline constexpr const char* WinsTillReward = "WinsTillReward";
}  // namespace UserStats

// Pool tags of the resource fly-in: one star, one burst.
namespace VFX {
inline constexpr const char* SoftVFX = "UIResVFX";
inline constexpr const char* SoftVFXBunch = "UIResVFXBunch";
}  // namespace VFX

namespace Scenes {
inline constexpr const char* Loading = "Loading";
inline constexpr const char* Lobby = "Lobby";
inline constexpr const char* Combat = "Combat";
}  // namespace Scenes

}  // namespace Constants
