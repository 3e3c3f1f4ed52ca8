// What the .cpp files of the NF-e services (nfe_web_services*.cpp) share: the reply's content
// taken from the SOAP envelope, text helpers, and the attaching of an authorisation
// protocol to a loaded note. Never included outside this folder.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "fiscal/core/ws_textos.h"
#include "platform/rtl/datetime.h"

namespace nfe {

class NotaFiscal;
class TRUViNFe;

namespace ws_nfe {

inline constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* kAtributoNamespaceNFe =
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// The text chores shared with the other document families.
using dfe::ws::ConteudoElemento;
using dfe::ws::ConteudoRetorno;
using dfe::ws::DataHoraLog;
using dfe::ws::kCRLF;
using dfe::ws::kDeclaracaoUTF8;
using dfe::ws::Linhas;
using dfe::ws::NomeSeguro;
using dfe::ws::PrimeiroAtributo;
using dfe::ws::SemDeclaracao;
using dfe::ws::VersaoComPonto;

// Whether `momento` fell in the Brazilian daylight-saving time of state `uf`: the states of
// the South, Southeast and Centre-West from the third Sunday of October (the first of
// November in 2018) to the third Sunday of February (one week later in a Carnival week);
// none after February 2019.
bool HorarioVeraoBrasil(rtl::TDateTime momento, const std::string& uf);

// With Arquivos().Salvar() (and, with SalvarApenasNFeProcessadas, a processed note): the
// note's own file is rewritten when it exists, then the note is saved under its default
// name when that is another file.
void SalvarNota(TRUViNFe& nfe, NotaFiscal& nota);

}  // namespace ws_nfe
}  // namespace nfe
