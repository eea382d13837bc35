#pragma once
// Registers the login road's components with the component factory and binds its
// script-visible classes under the names the downloaded scripts use. Idempotent.
namespace gs {

void RegisterLoginBindings();

}  // namespace gs
