// Helpers shared by the .cpp files of the CT-e writer (cte_xml_writer*.cpp). Not for use
// outside fiscal/cte/xml.
#pragma once

#include <string>

#include "fiscal/cte/xml/cte_xml_writer.h"
#include "platform/rtl/datetime.h"

namespace cte::escrita {

inline constexpr const char* kMaximoOcorrencias =
    "Número de ocorrências maior que o máximo permitido - Máximo ";
inline constexpr const char* kConteudoInvalido = "Conteúdo inválido";

// Appends every node in order; null entries are skipped.
void AnexarNos(dfe::TRUViXmlNode& pai, TNosXml nos);
// The versao attributes: "4.00".
std::string VersaoTexto(double versao);
// "YYYY-MM-DDThh:mm:ss", the wall-clock time as held.
std::string DataHoraSemFuso(rtl::TDateTime dt);
// "hh:mm:ss".
std::string Hora(rtl::TDateTime dt);

}  // namespace cte::escrita
