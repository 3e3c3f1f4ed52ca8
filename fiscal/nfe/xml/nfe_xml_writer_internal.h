// Helpers shared by the .cpp files of the NF-e writer (nfe_xml_writer*.cpp and
// dfe_rtc_xml_writer.cpp). Not for use outside fiscal/nfe/xml.
#pragma once

#include <string>
#include <string_view>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/nfe/xml/dfe_rtc_xml_writer.h"
#include "platform/rtl/datetime.h"

namespace nfe::escrita {

// The alert of a list longer than the layout allows; the maximum follows it.
inline constexpr const char* kMaximoOcorrencias =
    "Número de ocorrências maior que o máximo permitido - Máximo ";

// Appends every node in order; null entries are skipped.
void AnexarNos(dfe::TRUViXmlNode& pai, TNosXml nos);

// "YYYY-MM-DDThh:mm:ss", the wall-clock time as held.
std::string DataHoraSemFuso(rtl::TDateTime dt);
// The UTC offset ("-03:00") written after a local date-time of the state with IBGE code
// cUF at that moment: the machine's (tzSistema), the state's standard offset (tzPCN; a code
// that is no state gives Brasília's) or the configured text (tzManual).
std::string FusoHorarioUF(const dfe::TTimeZoneConf& tz, int cUF, rtl::TDateTime momento);
// DataHoraSemFuso followed by FusoHorarioUF: 25 characters.
std::string DataHoraComFuso(rtl::TDateTime dt, int cUF, const dfe::TTimeZoneConf& tz);
// The same with the offset `dt` was read with, when it is still the value read.
std::string DataHoraComFuso(rtl::TDateTime dt, int cUF, const dfe::TTimeZoneConf& tz,
                            const dfe::TFusoLido& lido);

// The alert of a list of `quantidade` entries when it passes `maximo`; nothing otherwise.
inline void AlertarOcorrencias(dfe::TRUViXmlWriter& w, int quantidade, int maximo,
                               std::string_view id, std::string_view tag,
                               std::string_view descricao) {
  if (quantidade > maximo)
    w.RegistrarAlerta(id, tag, descricao, kMaximoOcorrencias + std::to_string(maximo));
}

}  // namespace nfe::escrita
