#include "fiscal/nfe/xml/dfe_rtc_xml_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/core/xml_document_nomes.h"
#include "fiscal/nfe/xml/nfe_xml_reader_internal.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace nfe {

using dfe::TRUViXmlNode;
using dfe::tcDe2;
using dfe::tcDe4;

namespace {

// Currency holds about ±922 trillion; beyond that a text is no amount of a note.
constexpr double kMaiorMoeda = 9.2e14;

// The decimal digits of the text in their order, as the layouts' integers are read; false
// when they make a number above `maior`.
bool LerDigitos(std::string_view texto, uint64_t maior, uint64_t& valor) {
  valor = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') continue;
    const auto d = static_cast<uint64_t>(c - '0');
    if (valor > (maior - d) / 10) return false;
    valor = valor * 10 + d;
  }
  return true;
}

// The amount of a plain decimal text of at most 11 integer and 4 decimal digits, as raw
// Currency units, exactly: the double such a text reads as is within 10^15 × 2^-53 units of
// it, so Currency's rounding of that double lands on the same value. False for any other
// text, which takes the general way.
bool MoedaExata(std::string_view texto, int64_t& bruta) {
  std::size_t i = 0;
  const bool negativo = !texto.empty() && texto[0] == '-';
  if (negativo) i = 1;
  int64_t valor = 0;
  const std::size_t inicio = i;
  while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') valor = valor * 10 + (texto[i++] - '0');
  if (i == inicio || i - inicio > 11) return false;
  int casas = 0;
  if (i < texto.size()) {
    if (texto[i++] != '.') return false;
    const std::size_t fracao = i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') valor = valor * 10 + (texto[i++] - '0');
    casas = static_cast<int>(i - fracao);
    if (casas == 0 || casas > 4 || i != texto.size()) return false;
  }
  for (; casas < 4; ++casas) valor *= 10;
  bruta = negativo ? -valor : valor;
  return true;
}

}  // namespace

void TDFeRTCXmlReader::FalhaConversao(const rtl::Exception& causa, const TRUViXmlNode* pai,
                                      std::string_view nome) const {
  static const std::vector<std::string> kRaizes = {"infNFe", "protNFe", "NFe", "nfeProc"};
  std::string onde = " (elemento " + dfe::CaminhoDoElemento(pai, std::string(nome), kRaizes);
  const std::string documento = DocumentoLido();
  if (!documento.empty()) onde += " da " + documento;
  onde += ")";
  if (dynamic_cast<const rtl::EConvertError*>(&causa) != nullptr)
    throw rtl::EConvertError(causa.Message + onde);
  throw rtl::Exception(causa.Message + onde);
}

// ---- Typed leaf reads ------------------------------------------------------------------------

// A leaf is read straight from the tree when it has one text and no wrapper (no wrapper: no
// one set FloatIsIntString on it); anything else goes through its wrapper and ObterConteudo.
bool TDFeRTCXmlReader::TextoBruto(const TRUViXmlNode* pai, std::string_view nome,
                                  const _xmlNode*& no, std::string_view& texto) {
  no = dfe::ProcurarFilhoXml(pai, nome);
  if (no == nullptr) {
    texto = {};
    return true;
  }
  if (dfe::XmlNodeWrapper(no) != nullptr || !dfe::XmlNodeSimpleText(no, texto)) return false;
  // Trimmed as rtl::Trim trims: control characters and blanks.
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ') texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ') texto.remove_suffix(1);
  return true;
}

bool TDFeRTCXmlReader::Ausente(const TRUViXmlNode* pai, uint64_t bit) {
  return pai == nullptr || dfe::FilhoAusente(pai->XmlNode(), bit);
}

const TRUViXmlNode* TDFeRTCXmlReader::BuscarFilho(const TRUViXmlNode* pai, std::string_view nome) {
  return pai == nullptr ? nullptr : pai->Childrens().ItemOf(dfe::ProcurarFilhoXml(pai, nome));
}

std::string TDFeRTCXmlReader::Texto(const TRUViXmlNode* no) const {
  dfe::TConteudoCampo v = ObterConteudo(no, dfe::tcStr);
  std::string* s = std::get_if<std::string>(&v);
  return s == nullptr ? std::string() : std::move(*s);
}

std::string TDFeRTCXmlReader::LerTexto(const TRUViXmlNode* pai, std::string_view nome) const {
  const _xmlNode* no = nullptr;
  std::string_view bruto;
  if (TextoBruto(pai, nome, no, bruto)) return dfe::XmlText(bruto);
  return Texto(Filho(pai, nome));
}

uint64_t TDFeRTCXmlReader::Digitos(const TRUViXmlNode* pai, std::string_view nome,
                                   uint64_t maior) const {
  const _xmlNode* no = nullptr;
  std::string_view bruto;
  std::string texto;
  if (nome.empty() || !TextoBruto(pai, nome, no, bruto)) {
    texto = Texto(nome.empty() ? pai : Filho(pai, nome));
    bruto = texto;
  }
  uint64_t valor = 0;
  if (!LerDigitos(bruto, maior, valor))
    FalhaConversao(rtl::EConvertError("Número fora do intervalo de um inteiro: " +
                                      dfe::XmlText(bruto)),
                   pai, nome);
  return valor;
}

int TDFeRTCXmlReader::Inteiro(const TRUViXmlNode* no) const {
  return static_cast<int>(Digitos(no, "", std::numeric_limits<int>::max()));
}

double TDFeRTCXmlReader::Decimal(const TRUViXmlNode* no, dfe::TRUViTipoCampo tipo) const {
  const dfe::TConteudoCampo v = ObterConteudo(no, tipo);
  if (const double* d = std::get_if<double>(&v)) return std::isfinite(*d) ? *d : 0;
  if (const int* i = std::get_if<int>(&v)) return *i;
  return 0;
}

double TDFeRTCXmlReader::LerDecimal(const TRUViXmlNode* pai, std::string_view nome,
                                    dfe::TRUViTipoCampo tipo) const {
  const _xmlNode* no = nullptr;
  std::string_view bruto;
  if (dfe::CasasDecimais(tipo) > 0 && TextoBruto(pai, nome, no, bruto)) {
    if (bruto.empty()) return 0;
    double valor = 0;
    if (dfe::LerDecimalSimples(bruto, valor)) return std::isfinite(valor) ? valor : 0;
  }
  return Decimal(Filho(pai, nome), tipo);
}

rtl::Currency TDFeRTCXmlReader::LerMoeda(const TRUViXmlNode* pai, std::string_view nome,
                                         dfe::TRUViTipoCampo tipo) const {
  const _xmlNode* no = nullptr;
  std::string_view bruto;
  int64_t bruta = 0;
  if (dfe::CasasDecimais(tipo) > 0 && TextoBruto(pai, nome, no, bruto)) {
    if (bruto.empty()) return rtl::Currency();
    if (MoedaExata(bruto, bruta)) return rtl::Currency::FromRaw(bruta);
  }
  const double v = Decimal(pai, nome, tipo);
  return std::fabs(v) < kMaiorMoeda ? rtl::Currency(v) : rtl::Currency();
}

rtl::TDateTime TDFeRTCXmlReader::Data(const TRUViXmlNode* pai, std::string_view nome,
                                      dfe::TRUViTipoCampo tipo) const {
  const _xmlNode* no = nullptr;
  std::string_view bruto;
  if ((tipo == dfe::tcDat || tipo == dfe::tcDatHor) && TextoBruto(pai, nome, no, bruto)) {
    double valor = 0;
    if (bruto.empty()) return 0;
    if (dfe::LerDataHoraSimples(bruto, valor)) return valor;
  }
  try {
    const dfe::TConteudoCampo v = ObterConteudo(Filho(pai, nome), tipo);
    const double* d = std::get_if<double>(&v);
    return d == nullptr ? 0 : *d;
  } catch (const rtl::EConvertError& e) {
    FalhaConversao(e, pai, nome);
  }
}

rtl::TDateTime TDFeRTCXmlReader::DataHora(const TRUViXmlNode* pai, std::string_view nome,
                                          dfe::TFusoLido& fuso) const {
  const rtl::TDateTime valor = Data(pai, nome, dfe::tcDatHor);
  const _xmlNode* no = nullptr;
  std::string_view bruto;
  // The offset is ASCII: the raw text gives the same one as its decoded copy.
  fuso.Guardar(valor, TextoBruto(pai, nome, no, bruto) ? dfe::FusoDoTexto(bruto)
                                                       : dfe::FusoDoTexto(Texto(pai, nome)));
  return valor;
}

rtl::TDateTime TDFeRTCXmlReader::Competencia(const TRUViXmlNode* pai) const {
  rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  fs.ShortDateFormat = "yyyy-mm-dd";
  fs.DateSeparator = '-';
  try {
    return rtl::StrToDate(Texto(pai, "competApur") + "-01", fs);
  } catch (const rtl::EConvertError& e) {
    FalhaConversao(e, pai, "competApur");
  }
}

// ---- Item groups -----------------------------------------------------------------------------

void TDFeRTCXmlReader::Ler_IBSCBS(const TRUViXmlNode* no, TIBSCBS& g) const {
  if (no == nullptr) return;
  g.CST = Codigo(no, "CST", dfe::StrToCSTIBSCBS);
  g.cClassTrib = Texto(no, "cClassTrib");
  g.indDoacao = Codigo(no, "indDoacao", dfe::StrToIndicadorEx);
  Ler_gIBSCBS(Filho(no, "gIBSCBS"), g.gIBSCBS);
  Ler_gIBSCBSMono(Filho(no, "gIBSCBSMono"), g.gIBSCBSMono);
  Ler_gTransfCred(Filho(no, "gTransfCred"), g.gTransfCred);
  Ler_gAjusteCompet(Filho(no, "gAjusteCompet"), g.gAjusteCompet);
  Ler_gEstornoCred(Filho(no, "gEstornoCred"), g.gEstornoCred);
  Ler_gCredPresOper(Filho(no, "gCredPresOper"), g.gCredPresOper);
  Ler_gCredPresIBSZFM(Filho(no, "gCredPresIBSZFM"), g.gCredPresIBSZFM);
}

void TDFeRTCXmlReader::Ler_gIBSCBS(const TRUViXmlNode* no, TgIBSCBS& g) const {
  if (no == nullptr) return;
  g.vBC = Decimal(no, "vBC");
  g.vIBS = Decimal(no, "vIBS");
  Ler_gIBSUF(Filho(no, "gIBSUF"), g.gIBSUF);
  Ler_gIBSMun(Filho(no, "gIBSMun"), g.gIBSMun);
  Ler_gCBS(Filho(no, "gCBS"), g.gCBS);
  Ler_gTribRegular(Filho(no, "gTribRegular"), g.gTribRegular);
  Ler_gTribCompraGov(Filho(no, "gTribCompraGov"), g.gTribCompraGov);
}

void TDFeRTCXmlReader::Ler_gIBSUF(const TRUViXmlNode* no, TgIBSUFValores& g) const {
  if (no == nullptr) return;
  g.pIBSUF = Decimal(no, "pIBSUF", tcDe4);
  Ler_gDif(Filho(no, "gDif"), g.gDif);
  Ler_gDevTrib(Filho(no, "gDevTrib"), g.gDevTrib);
  Ler_gRed(Filho(no, "gRed"), g.gRed);
  g.vIBSUF = Decimal(no, "vIBSUF");
}

void TDFeRTCXmlReader::Ler_gIBSMun(const TRUViXmlNode* no, TgIBSMunValores& g) const {
  if (no == nullptr) return;
  g.pIBSMun = Decimal(no, "pIBSMun", tcDe4);
  Ler_gDif(Filho(no, "gDif"), g.gDif);
  Ler_gDevTrib(Filho(no, "gDevTrib"), g.gDevTrib);
  Ler_gRed(Filho(no, "gRed"), g.gRed);
  g.vIBSMun = Decimal(no, "vIBSMun");
}

void TDFeRTCXmlReader::Ler_gCBS(const TRUViXmlNode* no, TgCBSValores& g) const {
  if (no == nullptr) return;
  g.pCBS = Decimal(no, "pCBS", tcDe4);
  Ler_gDif(Filho(no, "gDif"), g.gDif);
  Ler_gDevTrib(Filho(no, "gDevTrib"), g.gDevTrib);
  Ler_gRed(Filho(no, "gRed"), g.gRed);
  Ler_gALCZFMCBS(Filho(no, "gALCZFMCBS"), g.gALCZFMCBS);
  g.vCBS = Decimal(no, "vCBS");
}

void TDFeRTCXmlReader::Ler_gDif(const TRUViXmlNode* no, TgDif& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.pDif = Decimal(no, "pDif", tcDe4);
  g.vDif = Decimal(no, "vDif");
}

void TDFeRTCXmlReader::Ler_gDevTrib(const TRUViXmlNode* no, TgDevTrib& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.pDevTrib = Decimal(no, "pDevTrib", tcDe4);
  g.vDevTrib = Decimal(no, "vDevTrib");
}

void TDFeRTCXmlReader::Ler_gRed(const TRUViXmlNode* no, TgRed& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.pRedAliq = Decimal(no, "pRedAliq", tcDe4);
  g.pAliqEfet = Decimal(no, "pAliqEfet", tcDe4);
}

void TDFeRTCXmlReader::Ler_gALCZFMCBS(const TRUViXmlNode* no, TgALCZFMCBS& g) const {
  if (no == nullptr) return;
  g.tpALCZFMCBS = Codigo(no, "tpALCZFMCBS", dfe::StrToTpALCZFMCBS);
  g.nProcSuframa = Texto(no, "nProcSuframa");
  g.pAliqEfetRegCBS = Decimal(no, "pAliqEfetRegCBS", tcDe4);
  g.vTribRegCBS = Decimal(no, "vTribRegCBS");
}

void TDFeRTCXmlReader::Ler_gTribRegular(const TRUViXmlNode* no, TgTribRegular& g) const {
  if (no == nullptr) return;
  g.CSTReg = Codigo(no, "CSTReg", dfe::StrToCSTIBSCBS);
  g.cClassTribReg = Texto(no, "cClassTribReg");
  g.pAliqEfetRegIBSUF = Decimal(no, "pAliqEfetRegIBSUF", tcDe4);
  g.vTribRegIBSUF = Decimal(no, "vTribRegIBSUF");
  g.pAliqEfetRegIBSMun = Decimal(no, "pAliqEfetRegIBSMun", tcDe4);
  g.vTribRegIBSMun = Decimal(no, "vTribRegIBSMun");
  g.pAliqEfetRegCBS = Decimal(no, "pAliqEfetRegCBS", tcDe4);
  g.vTribRegCBS = Decimal(no, "vTribRegCBS");
}

void TDFeRTCXmlReader::Ler_gTribCompraGov(const TRUViXmlNode* no, TgTribCompraGov& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.pAliqIBSUF = Decimal(no, "pAliqIBSUF", tcDe4);
  g.vTribIBSUF = Decimal(no, "vTribIBSUF");
  g.pAliqIBSMun = Decimal(no, "pAliqIBSMun", tcDe4);
  g.vTribIBSMun = Decimal(no, "vTribIBSMun");
  g.pAliqCBS = Decimal(no, "pAliqCBS", tcDe4);
  g.vTribCBS = Decimal(no, "vTribCBS");
}

void TDFeRTCXmlReader::Ler_gEstornoCred(const TRUViXmlNode* no, TgEstornoCred& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.vIBSEstCred = Decimal(no, "vIBSEstCred");
  g.vCBSEstCred = Decimal(no, "vCBSEstCred");
}

void TDFeRTCXmlReader::Ler_gIBSCBSMono(const TRUViXmlNode* no, TgIBSCBSMono& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  TgIBSMonoAdRem& ibs = g.gIBSMonoAdRem;
  TgCBSMonoAdRem& cbs = g.gCBSMonoAdRem;
  if (const TRUViXmlNode* p = Filho(no, "gMonoPadrao")) {
    ibs.gMonoPadrao.Informado = cbs.gMonoPadrao.Informado = true;
    ibs.gMonoPadrao.qBCMono = cbs.gMonoPadrao.qBCMono = Decimal(p, "qBCMono", tcDe4);
    ibs.gMonoPadrao.adRemIBS = Decimal(p, "adRemIBS", tcDe4);
    cbs.gMonoPadrao.adRemCBS = Decimal(p, "adRemCBS", tcDe4);
    ibs.gMonoPadrao.vIBSMono = Decimal(p, "vIBSMono");
    cbs.gMonoPadrao.vCBSMono = Decimal(p, "vCBSMono");
  }
  if (const TRUViXmlNode* r = Filho(no, "gMonoReten")) {
    ibs.gMonoReten.Informado = cbs.gMonoReten.Informado = true;
    ibs.gMonoReten.qBCMonoReten = cbs.gMonoReten.qBCMonoReten =
        Decimal(r, "qBCMonoReten", tcDe4);
    ibs.gMonoReten.adRemIBSReten = Decimal(r, "adRemIBSReten", tcDe4);
    ibs.gMonoReten.vIBSMonoReten = Decimal(r, "vIBSMonoReten");
    cbs.gMonoReten.adRemCBSReten = Decimal(r, "adRemCBSReten", tcDe4);
    cbs.gMonoReten.vCBSMonoReten = Decimal(r, "vCBSMonoReten");
  }
  if (const TRUViXmlNode* r = Filho(no, "gMonoRet")) {
    ibs.gMonoRet.Informado = cbs.gMonoRet.Informado = true;
    ibs.gMonoRet.qBCMonoRet = cbs.gMonoRet.qBCMonoRet = Decimal(r, "qBCMonoRet", tcDe4);
    ibs.gMonoRet.adRemIBSRet = Decimal(r, "adRemIBSRet", tcDe4);
    ibs.gMonoRet.vIBSMonoRet = Decimal(r, "vIBSMonoRet");
    cbs.gMonoRet.adRemCBSRet = Decimal(r, "adRemCBSRet", tcDe4);
    cbs.gMonoRet.vCBSMonoRet = Decimal(r, "vCBSMonoRet");
  }
  if (const TRUViXmlNode* d = Filho(no, "gMonoDif")) {
    ibs.gMonoDif.Informado = cbs.gMonoDif.Informado = true;
    ibs.gMonoDif.pDifIBS = Decimal(d, "pDifIBS", tcDe4);
    ibs.gMonoDif.vIBSMonoDif = Decimal(d, "vIBSMonoDif");
    cbs.gMonoDif.pDifCBS = Decimal(d, "pDifCBS", tcDe4);
    cbs.gMonoDif.vCBSMonoDif = Decimal(d, "vCBSMonoDif");
  }
  Ler_gIBSMonoAdRem(Filho(no, "gIBSMonoAdRem"), g.gIBSMonoAdRem);
  Ler_gIBSMonoAdValorem(Filho(no, "gIBSMonoAdValorem"), g.gIBSMonoAdValorem);
  Ler_gCBSMonoAdRem(Filho(no, "gCBSMonoAdRem"), g.gCBSMonoAdRem);
  Ler_gCBSMonoAdValorem(Filho(no, "gCBSMonoAdValorem"), g.gCBSMonoAdValorem);
  g.vTotIBSMonoItem = Decimal(no, "vTotIBSMonoItem");
  g.vTotCBSMonoItem = Decimal(no, "vTotCBSMonoItem");
}

void TDFeRTCXmlReader::Ler_gIBSMonoAdRem(const TRUViXmlNode* no, TgIBSMonoAdRem& g) const {
  if (no == nullptr) return;
  Ler_gMonoPadraoIBSQtde(Filho(no, "gMonoPadrao"), g.gMonoPadrao);
  Ler_gMonoRetenIBSQtde(Filho(no, "gMonoReten"), g.gMonoReten);
  Ler_gMonoRetIBS(Filho(no, "gMonoRet"), g.gMonoRet);
  Ler_gpBioDiferencaIBS(Filho(no, "gpBioDiferenca"), g.gpBioDiferenca);
}

void TDFeRTCXmlReader::Ler_gIBSMonoAdValorem(const TRUViXmlNode* no,
                                             TgIBSMonoAdValorem& g) const {
  if (no == nullptr) return;
  Ler_gMonoPadraoIBSAliq(Filho(no, "gMonoPadrao"), g.gMonoPadrao);
  Ler_gMonoRetenIBSAliq(Filho(no, "gMonoReten"), g.gMonoReten);
  Ler_gMonoRetIBS(Filho(no, "gMonoRet"), g.gMonoRet);
}

void TDFeRTCXmlReader::Ler_gCBSMonoAdRem(const TRUViXmlNode* no, TgCBSMonoAdRem& g) const {
  if (no == nullptr) return;
  Ler_gMonoPadraoCBSQtde(Filho(no, "gMonoPadrao"), g.gMonoPadrao);
  Ler_gMonoRetenCBSQtde(Filho(no, "gMonoReten"), g.gMonoReten);
  Ler_gMonoRetCBS(Filho(no, "gMonoRet"), g.gMonoRet);
  Ler_gpBioDiferencaCBS(Filho(no, "gpBioDiferenca"), g.gpBioDiferenca);
}

void TDFeRTCXmlReader::Ler_gCBSMonoAdValorem(const TRUViXmlNode* no,
                                             TgCBSMonoAdValorem& g) const {
  if (no == nullptr) return;
  Ler_gMonoPadraoCBSAliq(Filho(no, "gMonoPadrao"), g.gMonoPadrao);
  Ler_gMonoRetenCBSAliq(Filho(no, "gMonoReten"), g.gMonoReten);
  Ler_gMonoRetCBS(Filho(no, "gMonoRet"), g.gMonoRet);
}

void TDFeRTCXmlReader::Ler_gMonoPadraoIBSQtde(const TRUViXmlNode* no,
                                              TgMonoPadraoIBSQtde& g) const {
  if (no == nullptr) return;
  g.qBCMono = Decimal(no, "qBCMono", tcDe4);
  g.adRemIBS = Decimal(no, "adRemIBS", tcDe4);
  g.vIBSMono = Decimal(no, "vIBSMono");
}

void TDFeRTCXmlReader::Ler_gMonoRetenIBSQtde(const TRUViXmlNode* no,
                                             TgMonoRetenIBSQtde& g) const {
  if (no == nullptr) return;
  g.qBCMonoReten = Decimal(no, "qBCMonoReten", tcDe4);
  g.adRemIBSReten = Decimal(no, "adRemIBSReten", tcDe4);
  g.vIBSMonoReten = Decimal(no, "vIBSMonoReten");
}

void TDFeRTCXmlReader::Ler_gMonoRetIBS(const TRUViXmlNode* no, TgMonoRetIBS& g) const {
  if (no == nullptr) return;
  g.vIBSMonoRet = Decimal(no, "vIBSMonoRet");
}

void TDFeRTCXmlReader::Ler_gpBioDiferencaIBS(const TRUViXmlNode* no,
                                             TgpBioDiferencaIBS& g) const {
  if (no == nullptr) return;
  g.qBCBioComb = Decimal(no, "qBCBioComb", tcDe4);
  g.vIBSDiferenca = Decimal(no, "vIBSDiferenca");
}

void TDFeRTCXmlReader::Ler_gMonoPadraoIBSAliq(const TRUViXmlNode* no,
                                              TgMonoPadraoIBSAliq& g) const {
  if (no == nullptr) return;
  g.vBCMono = Decimal(no, "vBCMono");
  g.pAliqMonoUF = Decimal(no, "pAliqMonoUF", tcDe4);
  g.vIBSMonoUF = Decimal(no, "vIBSMonoUF");
  g.pAliqMonoMun = Decimal(no, "pAliqMonoMun", tcDe4);
  g.vIBSMonoMun = Decimal(no, "vIBSMonoMun");
  g.vIBSMono = Decimal(no, "vIBSMono");
}

void TDFeRTCXmlReader::Ler_gMonoRetenIBSAliq(const TRUViXmlNode* no,
                                             TgMonoRetenIBSAliq& g) const {
  if (no == nullptr) return;
  g.vBCMonoReten = Decimal(no, "vBCMonoReten");
  g.pAliqMonoReten = Decimal(no, "pAliqMonoReten", tcDe4);
  g.vIBSMonoReten = Decimal(no, "vIBSMonoReten");
}

void TDFeRTCXmlReader::Ler_gMonoPadraoCBSQtde(const TRUViXmlNode* no,
                                              TgMonoPadraoCBSQtde& g) const {
  if (no == nullptr) return;
  g.qBCMono = Decimal(no, "qBCMono", tcDe4);
  g.adRemCBS = Decimal(no, "adRemCBS", tcDe4);
  g.vCBSMono = Decimal(no, "vCBSMono");
}

void TDFeRTCXmlReader::Ler_gMonoRetenCBSQtde(const TRUViXmlNode* no,
                                             TgMonoRetenCBSQtde& g) const {
  if (no == nullptr) return;
  g.qBCMonoReten = Decimal(no, "qBCMonoReten", tcDe4);
  g.adRemCBSReten = Decimal(no, "adRemCBSReten", tcDe4);
  g.vCBSMonoReten = Decimal(no, "vCBSMonoReten");
}

void TDFeRTCXmlReader::Ler_gMonoRetCBS(const TRUViXmlNode* no, TgMonoRetCBS& g) const {
  if (no == nullptr) return;
  g.vCBSMonoRet = Decimal(no, "vCBSMonoRet");
}

void TDFeRTCXmlReader::Ler_gpBioDiferencaCBS(const TRUViXmlNode* no,
                                             TgpBioDiferencaCBS& g) const {
  if (no == nullptr) return;
  g.qBCBioComb = Decimal(no, "qBCBioComb", tcDe4);
  g.vCBSDiferenca = Decimal(no, "vCBSDiferenca");
}

void TDFeRTCXmlReader::Ler_gMonoPadraoCBSAliq(const TRUViXmlNode* no,
                                              TgMonoPadraoCBSAliq& g) const {
  if (no == nullptr) return;
  g.vBCMono = Decimal(no, "vBCMono");
  g.pAliqMonoCBS = Decimal(no, "pAliqMonoCBS", tcDe4);
  g.vCBSMono = Decimal(no, "vCBSMono");
}

void TDFeRTCXmlReader::Ler_gMonoRetenCBSAliq(const TRUViXmlNode* no,
                                             TgMonoRetenCBSAliq& g) const {
  if (no == nullptr) return;
  g.vBCMonoReten = Decimal(no, "vBCMonoReten");
  g.pAliqMonoReten = Decimal(no, "pAliqMonoReten", tcDe4);
  g.vCBSMonoReten = Decimal(no, "vCBSMonoReten");
}

void TDFeRTCXmlReader::Ler_gTransfCred(const TRUViXmlNode* no, TgTransfCred& g) const {
  if (no == nullptr) return;
  g.vIBS = Decimal(no, "vIBS");
  g.vCBS = Decimal(no, "vCBS");
}

void TDFeRTCXmlReader::Ler_gAjusteCompet(const TRUViXmlNode* no, TgAjusteCompet& g) const {
  if (no == nullptr) return;
  g.competApur = Competencia(no);
  g.vIBS = Decimal(no, "vIBS");
  g.vCBS = Decimal(no, "vCBS");
}

void TDFeRTCXmlReader::Ler_gCredPresOper(const TRUViXmlNode* no, TgCredPresOper& g) const {
  if (no == nullptr) return;
  g.vBCCredPres = Decimal(no, "vBCCredPres");
  g.cCredPres = Codigo(no, "cCredPres", dfe::StrToCCredPres);
  Ler_gIBSCredPres(Filho(no, "gIBSCredPres"), g.gIBSCredPres);
  Ler_gCBSCredPres(Filho(no, "gCBSCredPres"), g.gCBSCredPres);
}

void TDFeRTCXmlReader::Ler_gIBSCredPres(const TRUViXmlNode* no, TgIBSCBSCredPres& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.CondSus = Filho(no, "vCredPresCondSus") != nullptr;
  g.pCredPres = Decimal(no, "pCredPres", tcDe4);
  g.vCredPres = Decimal(no, "vCredPres");
  g.vCredPresCondSus = Decimal(no, "vCredPresCondSus");
}

void TDFeRTCXmlReader::Ler_gCBSCredPres(const TRUViXmlNode* no, TgIBSCBSCredPres& g) const {
  Ler_gIBSCredPres(no, g);
}

void TDFeRTCXmlReader::Ler_gCredPresIBSZFM(const TRUViXmlNode* no, TCredPresIBSZFM& g) const {
  if (no == nullptr) return;
  g.competApur = Competencia(no);
  g.tpCredPresIBSZFM = Codigo(no, "tpCredPresIBSZFM", dfe::StrToTpCredPresIBSZFM);
  g.vCredPresIBSZFM = Decimal(no, "vCredPresIBSZFM");
}

void TDFeRTCXmlReader::Ler_ISel(const TRUViXmlNode* no, TgIS& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.CSTIS = Texto(no, "CSTIS");
  g.cClassTribIS = Texto(no, "cClassTribIS");
  g.vBCIS = Decimal(no, "vBCIS");
  g.pIS = Decimal(no, "pIS", tcDe4);
  g.pISEspec = Decimal(no, "pISEspec", tcDe4);
  g.adRemIS = Decimal(no, "adRemIS", tcDe4);
  g.uTrib = Texto(no, "uTrib");
  g.qTrib = Decimal(no, "qTrib", tcDe4);
  g.vIS = Decimal(no, "vIS");
}

void TDFeRTCXmlReader::Ler_DFeReferenciado(const TRUViXmlNode* no, TDFeReferenciado& g) const {
  if (no == nullptr) return;
  g.chaveAcesso = Texto(no, "chaveAcesso");
  g.nItem = Inteiro(no, "nItem");
}

// ---- Identification groups -------------------------------------------------------------------

void TDFeRTCXmlReader::Ler_gCompraGov(const TRUViXmlNode* no, TgCompraGov& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.tpEnteGov = Codigo(no, "tpEnteGov", dfe::StrToTpEnteGov);
  g.pRedutor = Decimal(no, "pRedutor", tcDe4);
  g.tpOperGov = Codigo(no, "tpOperGov", dfe::StrToTpOperGov);
  g.refDFeAnt.Clear();
  for (const TRUViXmlNode* ref : no->Childrens().FindAll("refDFeAnt"))
    g.refDFeAnt.New().refDFeChave = Texto(ref);
}

void TDFeRTCXmlReader::Ler_gCompraGovReduzido(const TRUViXmlNode* no,
                                              TgCompraGovReduzido& g) const {
  if (no == nullptr) return;
  g.tpEnteGov = Codigo(no, "tpEnteGov", dfe::StrToTpEnteGov);
  g.pRedutor = Decimal(no, "pRedutor", tcDe4);
  g.tpOperGov = Codigo(no, "tpOperGov", dfe::StrToTpOperGov);
  g.refDFe.Clear();
  for (const TRUViXmlNode* ref : no->Childrens().FindAll("refDFeAnt"))
    g.refDFe.New().refDFeAnt = Texto(ref);
}

void TDFeRTCXmlReader::Ler_gPagAntecipado(const TRUViXmlNode* no, TgPagAntecipado& g) const {
  if (no == nullptr) return;
  for (const TRUViXmlNode* ref : no->Childrens().FindAll("refNFe"))
    g.refNFe.New().refDFEChave = Texto(ref);
}

void TDFeRTCXmlReader::Ler_gPagAntecipadoIde(const TRUViXmlNode* no, TgPagAntecipado& g) const {
  if (no == nullptr) return;
  for (const TRUViXmlNode* ref : no->Childrens().FindAll("chDFePagAnt"))
    g.refNFe.New().refDFEChave = Texto(ref);
}

void TDFeRTCXmlReader::Ler_gPagAntecipadoProd(const TRUViXmlNode* no,
                                              TgPagAntecipadoProd& g) const {
  if (no == nullptr) return;
  g.chDFePagAnt = Texto(no->Childrens().FindAnyNs("chDFePagAnt"));
  g.nItemPagAnt = Inteiro(no->Childrens().FindAnyNs("nItemPagAnt"));
}

void TDFeRTCXmlReader::Ler_pgtoVinc(const TRUViXmlNode* no, TpgtoVinc& g) const {
  if (no == nullptr) return;
  for (const TRUViXmlNode* pgto : no->Childrens().FindAll("pgto")) Ler_pgto(pgto, g.pgto);
}

void TDFeRTCXmlReader::Ler_pgto(const TRUViXmlNode* no, TpgtoCollection& lista) const {
  if (no == nullptr) return;
  TpgtoCollectionItem& item = lista.New();
  const dfe::TRUViXmlAttribute* nPag = no->Attributes().Items("nPag");
  try {
    item.nPag = rtl::StrToInt(nPag == nullptr ? std::string() : nPag->Content());
  } catch (const rtl::EConvertError& e) {
    FalhaConversao(e, no, "@nPag");
  }
  item.idTransacao = dfe::ObterConteudoAtributo(no->Attributes().Items("idTransacao"));
  item.tpMeioPgto = Texto(no, "tpMeioPgto");
  item.CNPJReceb = Texto(no, "CNPJReceb");
  item.CNPJBasePSP = Texto(no, "CNPJBasePSP");
}

// ---- Totals ----------------------------------------------------------------------------------

void TDFeRTCXmlReader::Ler_ISTot(const TRUViXmlNode* no, TISTot& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.vIS = Decimal(no, "vIS");
}

void TDFeRTCXmlReader::Ler_IBSCBSTot(const TRUViXmlNode* no, TIBSCBSTot& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.vBCIBSCBS = Decimal(no, "vBCIBSCBS");
  Ler_gIBSTot(Filho(no, "gIBS"), g.gIBS);
  Ler_gCBSTot(Filho(no, "gCBS"), g.gCBS);
  Ler_gMonoTot(Filho(no, "gMono"), g.gMono);
  Ler_gEstornoCredTot(Filho(no, "gEstornoCred"), g.gEstornoCred);
}

void TDFeRTCXmlReader::Ler_gIBSTot(const TRUViXmlNode* no, TgIBS& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  Ler_gIBSUFTot(Filho(no, "gIBSUF"), g.gIBSUFTot);
  Ler_gIBSMunTot(Filho(no, "gIBSMun"), g.gIBSMunTot);
  g.vIBS = Decimal(no, "vIBS");
  g.vCredPres = Decimal(no, "vCredPres");
  g.vCredPresCondSus = Decimal(no, "vCredPresCondSus");
}

void TDFeRTCXmlReader::Ler_gIBSUFTot(const TRUViXmlNode* no, TgIBSUFTot& g) const {
  if (no == nullptr) return;
  g.vDif = Decimal(no, "vDif");
  g.vDevTrib = Decimal(no, "vDevTrib");
  g.vIBSUF = Decimal(no, "vIBSUF");
}

void TDFeRTCXmlReader::Ler_gIBSMunTot(const TRUViXmlNode* no, TgIBSMunTot& g) const {
  if (no == nullptr) return;
  g.vDif = Decimal(no, "vDif");
  g.vDevTrib = Decimal(no, "vDevTrib");
  g.vIBSMun = Decimal(no, "vIBSMun");
}

void TDFeRTCXmlReader::Ler_gCBSTot(const TRUViXmlNode* no, TgCBS& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.vDif = Decimal(no, "vDif");
  g.vDevTrib = Decimal(no, "vDevTrib");
  g.vCBS = Decimal(no, "vCBS");
  g.vCredPres = Decimal(no, "vCredPres");
  g.vCredPresCondSus = Decimal(no, "vCredPresCondSus");
}

void TDFeRTCXmlReader::Ler_gMonoTot(const TRUViXmlNode* no, TgMono& g) const {
  if (no == nullptr) return;
  g.Informado = true;
  g.vIBSMono = Decimal(no, "vIBSMono");
  g.vCBSMono = Decimal(no, "vCBSMono");
  g.vIBSMonoReten = Decimal(no, "vIBSMonoReten");
  g.vCBSMonoReten = Decimal(no, "vCBSMonoReten");
  g.vIBSMonoRet = Decimal(no, "vIBSMonoRet");
  g.vCBSMonoRet = Decimal(no, "vCBSMonoRet");
}

void TDFeRTCXmlReader::Ler_gEstornoCredTot(const TRUViXmlNode* no, TgEstornoCred& g) const {
  Ler_gEstornoCred(no, g);
}

}  // namespace nfe
