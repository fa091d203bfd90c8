#pragma once

// Installs the self-media screens for the item router: the category browser ("全部") and an
// account's page.
namespace WeMediaInstall {

void install();

} // namespace WeMediaInstall
