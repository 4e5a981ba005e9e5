#include "StandInComponents.h"

#include "AcrobatStandIn.h"
#include "ComponentRegistry.h"
#include "GflAxStandIn.h"

namespace components {

void registerStandIns(ComponentRegistry& registry) {
    registry.add(QStringLiteral("AcroExch.app"), [] { return std::make_shared<AcroApp>(); });
    registry.add(QStringLiteral("AcroExch.PDDoc"), [] { return std::make_shared<AcroPDDoc>(); });
    registry.add(QStringLiteral("GflAx.GflAx"), [] { return std::make_shared<GflAx>(); });
}

} // namespace components
