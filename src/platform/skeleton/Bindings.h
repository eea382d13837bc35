#pragma once
// Script bindings of the skeletal runtime ("Karth.*" and its components). Idempotent.
namespace gs::skeleton {
void RegisterSkeletonBindings();
}
