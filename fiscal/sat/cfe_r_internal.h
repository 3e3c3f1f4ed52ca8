// Typed reads shared by the CF-e, cancellation and network readers inside fiscal/sat.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/currency.h"

namespace dfe {
class TLeitor;
}

namespace sat {
class TSignature;
struct TenderEmit;
}

namespace sat::detail {

// The field of the current group, by kind; empty, 0 when absent.
std::string Texto(dfe::TLeitor& l, const char* tag);
int Inteiro(dfe::TLeitor& l, const char* tag);
int64_t Inteiro64(dfe::TLeitor& l, const char* tag);
double Real(dfe::TLeitor& l, dfe::TRUViTipoCampo tipo, const char* tag);
rtl::Currency Dinheiro(dfe::TLeitor& l, const char* tag, dfe::TRUViTipoCampo tipo);
// A number with "." or "," as decimal mark, only the last mark counting; false when blank or
// not a number.
bool TryLerNumero(const std::string& texto, double& valor);
// enderEmit (level 2) of the current emit group.
void LerEnderEmit(dfe::TLeitor& l, TenderEmit& e);
// Runs `ler`; when it raises, the text and file name of before are put back. The readers clear
// the model first, so a failed read must not leave them emptied.
template <class F>
void LerRestaurandoEmFalha(std::string& xml, std::string& arquivo, F ler) {
  const std::string xmlAntes = xml;
  const std::string arquivoAntes = arquivo;
  try {
    ler();
  } catch (...) {
    xml = xmlAntes;
    arquivo = arquivoAntes;
    throw;
  }
}
// The four signature values searched in the whole text; empty when there is no signature.
void LerAssinatura(dfe::TLeitor& l, TSignature& assinatura);
// Outside text goes through the core's parse before the tag reader walks it: text the parse
// refuses (too large, a DOCTYPE, malformed or cut short, nested past its depth, not in its
// declared encoding) and a root element other than `raiz` raise dfe::ERUViXmlException.
void ExigirDocumento(const std::string& texto, const char* raiz);

}  // namespace sat::detail
