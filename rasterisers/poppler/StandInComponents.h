#pragma once

namespace components {

class ComponentRegistry;

// Registers the program's own stand-ins: "AcroExch.app", "AcroExch.PDDoc" (Acrobat's
// automation, see AcrobatStandIn.h) and "GflAx.GflAx" (see GflAxStandIn.h).
void registerStandIns(ComponentRegistry& registry);

} // namespace components
