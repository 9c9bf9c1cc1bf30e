// The configuration template: assets/config/Configs.json names the values and the
// configuration assets (by address) that the Configs component carries.
#pragma once

namespace Kordan::Content {
// Registers the template behind Configs::AssetAddressPath.
void RegisterConfigsTemplate();
}  // namespace Kordan::Content
