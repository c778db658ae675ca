// The reader and scale files' windows, registered with the frame.
#pragma once

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::readerfiles {

void registerReaderFileProcedures(ui::ProcedureRegistry& registry);
// Each window of the area.
void registerTagNumberImport(ui::ProcedureRegistry& registry);
void registerFlockFileExport(ui::ProcedureRegistry& registry);
void registerWeighingEquipment(ui::ProcedureRegistry& registry);
void registerImportedMasses(ui::ProcedureRegistry& registry);
void registerStickReaderCapture(ui::ProcedureRegistry& registry);

}  // namespace vlk::readerfiles
