// Typed reads shared by the CF-e, cancellation and network readers inside fiscal/sat.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "platform/rtl/currency.h"

namespace dfe {
class TLeitorArvore;
}

namespace sat {
class TSignature;
struct TenderEmit;
}

namespace sat::detail {

// The field of the current group of a tag reader (dfe::TLeitor, or dfe::TLeitorArvore over
// the parsed tree), by kind; empty, 0 when absent.
template <class L>
std::string Texto(L& l, const char* tag) {
  return std::get<std::string>(l.rCampo(dfe::tcStr, tag));
}
template <class L>
int Inteiro(L& l, const char* tag) {
  const dfe::TConteudoCampo v = l.rCampo(dfe::tcInt, tag);
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const int64_t* i = std::get_if<int64_t>(&v)) return static_cast<int>(*i);
  return 0;
}
template <class L>
int64_t Inteiro64(L& l, const char* tag) {
  const dfe::TConteudoCampo v = l.rCampo(dfe::tcInt64, tag);
  if (const int64_t* i = std::get_if<int64_t>(&v)) return *i;
  if (const int* i = std::get_if<int>(&v)) return *i;
  return 0;
}
template <class L>
double Real(L& l, dfe::TRUViTipoCampo tipo, const char* tag) {
  const dfe::TConteudoCampo v = l.rCampo(tipo, tag);
  if (const double* d = std::get_if<double>(&v)) return *d;
  return 0;
}
template <class L>
rtl::Currency Dinheiro(L& l, const char* tag, dfe::TRUViTipoCampo tipo) {
  return rtl::Currency(Real(l, tipo, tag));
}
// A number with "." or "," as decimal mark, only the last mark counting; false when blank or
// not a number.
bool TryLerNumero(const std::string& texto, double& valor);
// enderEmit (level 2) of the current emit group.
void LerEnderEmit(dfe::TLeitorArvore& l, TenderEmit& e);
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
void LerAssinatura(dfe::TLeitorArvore& l, TSignature& assinatura);
// The reader's text parsed by the core before its tree is read: text the parse refuses (too
// large, a DOCTYPE, malformed or cut short, nested past its depth, not in its declared
// encoding) and a root element other than `raiz` raise dfe::ERUViXmlException.
void ExigirDocumento(dfe::TLeitorArvore& l, const char* raiz);

}  // namespace sat::detail
