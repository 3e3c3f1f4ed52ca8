#include "printing/base/danfe_report.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace printing {

namespace {

bool IndiceValido(const nfe::TNFe& n, int i) { return i >= 0 && i < n.Det.Count(); }

}  // namespace

// "xCampo: xTexto" of each observation joined by the line-break character, which ends the
// list followed by a blank; "" without observations.
template <class C>
std::string TRUViDFeDANFeReport::Observacoes(const C& obs) const {
  if (obs.Count() == 0) return "";
  const std::string brk = CaractereQuebraDeLinha();
  std::string t;
  for (int i = 0; i < obs.Count(); ++i) {
    if (i > 0) t += brk;
    t += obs.Items(i).xCampo + ": " + obs.Items(i).xTexto;
  }
  return t + brk + " ";
}

TRUViDFeDANFeReport::TRUViDFeDANFeReport() = default;

TRUViDFeDANFeReport::~TRUViDFeDANFeReport() {
  if (nfe_ != nullptr && nfe_->DANFEReport() == this) nfe_->SetDANFE(nullptr);
}

void TRUViDFeDANFeReport::SetRUViNFe(nfe::TRUViNFe* componente) {
  if (componente == nfe_) return;
  nfe::TRUViNFe* antigo = nfe_;
  nfe_ = componente;
  if (antigo != nullptr && antigo->DANFEReport() == this) antigo->SetDANFE(nullptr);
  if (componente != nullptr && componente->DANFEReport() != this) componente->SetDANFE(this);
}

void TRUViDFeDANFeReport::SetTipoDANFE(dfe::TRUViTipoImpressao valor) {
  if (valor != tipoDANFE_) tipoDANFE_ = valor;
}

void TRUViDFeDANFeReport::Recusar(const std::string& operacao) const {
  throw nfe::ERUViNFeException(operacao + " não implementado em: " + ClassName());
}

void TRUViDFeDANFeReport::ImprimirDANFE(const nfe::TNFe*) { Recusar("ImprimirDANFE"); }

void TRUViDFeDANFeReport::ImprimirDANFECancelado(const nfe::TNFe* ANFe) {
  struct TCancelada {
    explicit TCancelada(bool& c) : c_(c) { c_ = true; }
    ~TCancelada() { c_ = false; }
    bool& c_;
  } cancelada(Cancelada);
  ImprimirDANFE(ANFe);
}

void TRUViDFeDANFeReport::ImprimirDANFEResumido(const nfe::TNFe*) {
  Recusar("ImprimirDANFEResumido");
}
void TRUViDFeDANFeReport::ImprimirDANFEPDF(const nfe::TNFe*) { Recusar("ImprimirDANFEPDF"); }
void TRUViDFeDANFeReport::ImprimirDANFEPDF(rtl::TStream&, const nfe::TNFe*) {
  Recusar("ImprimirDANFEPDF");
}
void TRUViDFeDANFeReport::ImprimirDANFEResumidoPDF(const nfe::TNFe*) {
  Recusar("ImprimirDANFEResumidoPDF");
}
void TRUViDFeDANFeReport::ImprimirDANFEResumidoPDF(rtl::TStream&, const nfe::TNFe*) {
  Recusar("ImprimirDANFEResumidoPDF");
}
void TRUViDFeDANFeReport::ImprimirEVENTO(const nfe::TNFe*) { Recusar("ImprimirEVENTO"); }
void TRUViDFeDANFeReport::ImprimirEVENTOPDF(const nfe::TNFe*) { Recusar("ImprimirEVENTOPDF"); }
void TRUViDFeDANFeReport::ImprimirEVENTOPDF(rtl::TStream&, const nfe::TNFe*) {
  Recusar("ImprimirEVENTOPDF");
}
void TRUViDFeDANFeReport::ImprimirINUTILIZACAO(const nfe::TNFe*) {
  Recusar("ImprimirINUTILIZACAO");
}
void TRUViDFeDANFeReport::ImprimirINUTILIZACAOPDF(const nfe::TNFe*) {
  Recusar("ImprimirINUTILIZACAOPDF");
}
void TRUViDFeDANFeReport::ImprimirINUTILIZACAOPDF(rtl::TStream&, const nfe::TNFe*) {
  Recusar("ImprimirINUTILIZACAOPDF");
}
void TRUViDFeDANFeReport::ImprimirCupomVerde(const std::string&, const std::string&,
                                             const nfe::TNFe*) {
  Recusar("ImprimirCupomVerde");
}

std::string TRUViDFeDANFeReport::MontarCaminhoPDF(const std::string& pasta) {
  if (nfe_ == nullptr || nfe_->NotasFiscais().Count() == 0) return pasta;
  const std::string classe = ClassName();
  int indice = FIndexImpressaoIndividual;
  if (classe == "TRUViNFeDANFEFR" || classe == "TRUViNFeDANFCEFR") indice = std::max(indice, 1) - 1;
  const nfe::TNFe& nota = nfe_->NotasFiscais().Items(indice).NFe();
  nfe::TArquivosConfNFe& arquivos = nfe_->Configuracoes().Arquivos();
  const rtl::TDateTime data = arquivos.EmissaoPathNFe() ? nota.Ide.dEmi : rtl::Now();
  std::string modelo;
  if (nota.Ide.modelo == 55) modelo = "NFe";
  else if (nota.Ide.modelo == 65) modelo = "NFCe";
  else if (nota.Ide.modelo == 0) modelo = nfe_->GetNomeModeloDFe();
  const std::string literal = arquivos.AdicionarLiteral() ? modelo : "";
  return arquivos.GetPath(pasta, literal, nota.Emit.CNPJCPF, nota.Emit.IE, data, modelo);
}

std::string TRUViDFeDANFeReport::SeparadorDetalhamentos() const {
  return QuebraLinhaEmDetalhamentos ? "\r\n" : " - ";
}

std::string TRUViDFeDANFeReport::CaractereQuebraDeLinha() const {
  if (nfe_ == nullptr) return "|";
  return nfe_->Configuracoes().WebServices().QuebradeLinha();
}

std::string TRUViDFeDANFeReport::ManterCodigo(const std::string& scEAN,
                                              const std::string& scProd) const {
  const std::string ean = rtl::Trim(scEAN);
  if (ImprimeCodigoEan && !ean.empty() && ean != "SEM GTIN") return ean;
  return rtl::Trim(scProd);
}

std::string TRUViDFeDANFeReport::ManterNomeImpresso(const std::string& sXNome,
                                                    const std::string& sXFant) const {
  return ImprimeNomeFantasia && !sXFant.empty() ? sXFant : sXNome;
}

std::string TRUViDFeDANFeReport::ManterUnidades(const std::string& sUCom,
                                                const std::string& sUTrib) const {
  std::string r = rtl::Trim(sUCom);
  const std::string trib = rtl::Trim(sUTrib);
  if (!trib.empty()) r += "\r\n" + trib;
  return r;
}

std::string TRUViDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) const {
  std::string r = FormatarQuantidade(dQCom, true);
  if (dQTrib > 0) r += "\r\n" + FormatarQuantidade(dQTrib, true);
  return r;
}

std::string TRUViDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) const {
  std::string r = FormatarValorUnitario(dVCom);
  if (dVTrib > 0) r += "\r\n" + FormatarValorUnitario(dVTrib);
  return r;
}

std::string TRUViDFeDANFeReport::ManterInfAdFisco(const nfe::TNFe& ANFe) const {
  std::string t = ANFe.InfAdic.infAdFisco;
  if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.erase(t.size() - 2);
  if (t.empty()) return t;
  const nfe::TInfAdic& a = ANFe.InfAdic;
  const bool outras = !a.infCpl.empty() || a.obsFisco.Count() > 0 || a.procRef.Count() > 0 ||
                      a.obsCont.Count() > 0;
  const std::string brk = CaractereQuebraDeLinha();
  if (outras && !rtl::EndsStr(brk, t)) t += brk;
  return t;
}

std::string TRUViDFeDANFeReport::TrataDocumento(const std::string& sCNPJCPF) const {
  if (sCNPJCPF.empty()) return "";
  std::string r = sCNPJCPF.size() == 14 ? " CNPJ: " : " CPF: ";
  const std::string limpo = rtl::OnlyAlphaNum(sCNPJCPF);
  if (limpo.size() == 11) return r + dfe::FormatarCPF(limpo);
  if (limpo.size() == 14) return r + dfe::FormatarCNPJ(limpo);
  return r + sCNPJCPF;
}

std::string TRUViDFeDANFeReport::ManterinfAdProd(const nfe::TNFe& aNFE, int inItem) const {
  if (ExibeInforAdicProduto != infDescricao || !IndiceValido(aNFE, inItem)) return "";
  const std::string sep = SeparadorDetalhamentos();
  const std::string t =
      rtl::StringReplace(rtl::Trim(aNFE.Det.Items(inItem).infAdProd), CaractereQuebraDeLinha(), sep,
                         rtl::rfReplaceAll | rtl::rfIgnoreCase);
  return t.empty() ? t : sep + t;
}

std::string TRUViDFeDANFeReport::ManterXPedNItemPed(const nfe::TNFe& aNFE, int inItem) const {
  if (!ImprimeXPedNItemPed || !IndiceValido(aNFE, inItem)) return "";
  const nfe::TProd& p = aNFE.Det.Items(inItem).Prod;
  if (p.xPed.empty() && p.nItemPed.empty()) return "";
  return rtl::StringReplace(";N.Pedido = " + p.xPed + "  N.Item = " + p.nItemPed, ";",
                            SeparadorDetalhamentos(), rtl::rfReplaceAll);
}

std::string TRUViDFeDANFeReport::ManterInfCompl(const nfe::TNFe& ANFe) const {
  return ANFe.InfAdic.infCpl;
}

std::string TRUViDFeDANFeReport::ManterInfContr(const nfe::TNFe& ANFe) const {
  if (!ImprimeInfContr) return "";
  return Observacoes(ANFe.InfAdic.obsCont);
}

std::string TRUViDFeDANFeReport::ManterObsFisco(const nfe::TNFe& ANFe) const {
  return Observacoes(ANFe.InfAdic.obsFisco);
}

std::string TRUViDFeDANFeReport::ManterProcreferenciado(const nfe::TNFe& ANFe) const {
  const auto& procs = ANFe.InfAdic.procRef;
  if (procs.Count() == 0) return "";
  const std::string brk = CaractereQuebraDeLinha();
  std::string t;
  for (int i = 0; i < procs.Count(); ++i) {
    if (i > 0) t += brk;
    t += "PROCESSO OU ATO CONCESSÓRIO Nº: " + procs.Items(i).nProc +
         " - ORIGEM: " + nfe::IndicadorProcessoToDescricao(procs.Items(i).indProc);
  }
  return t + brk + " ";
}

std::string TRUViDFeDANFeReport::ManterVprod(double dVProd, double dvDesc) const {
  return dfe::FormatarNumero(",0.00", ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

std::string TRUViDFeDANFeReport::ManterCst(nfe::TpcnCRT dCRT, dfe::TCSOSNIcms dCSOSN,
                                           dfe::TCSTIcms dCST) const {
  if (dCRT == nfe::crtSimplesExcessoReceita || dCRT == nfe::crtRegimeNormal ||
      dCST == dfe::cst02 || dCST == dfe::cst15 || dCST == dfe::cst53 || dCST == dfe::cst61)
    return dfe::CSTIcmsToStr(dCST);
  return dfe::CSOSNIcmsToStr(dCSOSN);
}

std::string TRUViDFeDANFeReport::ManterdvTotTrib(double dvTotTrib) const {
  return dfe::FormatarNumero(",0.00", ExibeTotalTributosItem ? dvTotTrib : 0);
}

std::string TRUViDFeDANFeReport::ManterXProd(const nfe::TNFe& aNFE, int inItem) const {
  if (!IndiceValido(aNFE, inItem)) return "";
  return aNFE.Det.Items(inItem).Prod.xProd + ManterinfAdProd(aNFE, inItem) +
         ManterXPedNItemPed(aNFE, inItem);
}

double TRUViDFeDANFeReport::CalcularValorLiquidoItem(const nfe::TNFe& ANFE, int ANItem,
                                                     TValorLiquidoFlag ATipoCalculo) const {
  if (!IndiceValido(ANFE, ANItem)) return 0;
  const nfe::TDetCollectionItem& det = ANFE.Det.Items(ANItem);
  rtl::Currency v = det.Prod.vProd;
  if (ATipoCalculo & TVLDesconto) {
    v -= det.Prod.vDesc;
    if (ExibeICMSDesoneradoComoDesconto) v -= det.Imposto.ICMS.vICMSDeson;
  }
  if (ATipoCalculo & TVLOutros) v += det.Prod.vOutro;
  if (ATipoCalculo & (TVLFrete | TVLSeguros)) v += det.Prod.vFrete + det.Prod.vSeg;
  return v.ToDouble();
}

double TRUViDFeDANFeReport::CalcularValorLiquidoItem(const nfe::TNFe& ANFE, int ANItem) const {
  return CalcularValorLiquidoItem(ANFE, ANItem, TVLFrete | TVLDesconto | TVLOutros | TVLSeguros);
}

double TRUViDFeDANFeReport::CalcularValorDescontoItem(const nfe::TNFe& ANFE, int ANItem) const {
  if (!IndiceValido(ANFE, ANItem)) return 0;
  const nfe::TDetCollectionItem& det = ANFE.Det.Items(ANItem);
  rtl::Currency v = det.Prod.vDesc;
  if (ExibeICMSDesoneradoComoDesconto) v += det.Imposto.ICMS.vICMSDeson;
  return v.ToDouble();
}

double TRUViDFeDANFeReport::CalcularValorDescontoTotal(const nfe::TNFe& ANFE) const {
  rtl::Currency v = ANFE.Total.ICMSTot.vDesc;
  if (ExibeICMSDesoneradoComoDesconto) v += ANFE.Total.ICMSTot.vICMSDeson;
  return v.ToDouble();
}

}  // namespace printing
