#pragma once
// The download-and-loading panel of the login scene. So far: the data-sync flag and Reset,
// which the channel login and the hub use; the pipeline itself is still to come.
#include "platform/engine/Component.h"
#include "platform/reflect/HostType.h"

namespace gs {

class PanelDownloadAndLoading final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelDownloadAndLoading)
    // Set before connecting and by the reconnect; only the downloaded scripts clear it.
    static bool waittingDataSynFromServer;
    void Reset();
};

}  // namespace gs
