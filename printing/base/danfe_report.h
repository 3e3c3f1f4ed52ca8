// TRUViDFeDANFeReport: the print component of NF-e and NFC-e, the only way print requests
// reach an engine. It links both ways with the NF-e component (its RUViNFe and the
// component's DANFE always name each other), declares the print operations of the family
// (each refused here with "<operation> não implementado em: <class>"; an engine overrides
// those it prints), keeps the PDF folder per document, and prepares the texts every DANFE
// layout shares (the Manter* family) with the item and note discount and net values.
//
// Line breaks inside the note's free texts are the NF-e component's QuebradeLinha ("|"
// without a component). Money values of the model are exact 4-decimal amounts; the
// calculations answer doubles. One report, one thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_report.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/nfe.h"
#include "platform/rtl/currency.h"

namespace rtl {
class TStream;
}

namespace nfe {
struct TNFe;
}

namespace printing {

enum TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };
enum TinfAdcProd { infNenhum, infDescricao, infSeparadamente };
enum TValorLiquido : unsigned { TVLFrete = 1, TVLDesconto = 2, TVLOutros = 4, TVLSeguros = 8 };
using TValorLiquidoFlag = unsigned;  // TValorLiquido members or-ed

class TRUViDFeDANFeReport : public dfe::TRUViDFeReport, public nfe::TRUViDFeDANFeReport {
public:
  TRUViDFeDANFeReport();
  // Unlinks from the NF-e component.
  ~TRUViDFeDANFeReport() override;

  std::string ClassName() const override { return "TRUViDFeDANFeReport"; }

  // --- The link ---
  nfe::TRUViNFe* RUViNFe() const override { return nfe_; }
  // The same component again changes nothing; otherwise the old one loses its DANFE and the
  // new one's DANFE becomes this report.
  void SetRUViNFe(nfe::TRUViNFe* componente) override;

  // --- Settings ---
  dfe::TRUViTipoImpressao TipoDANFE() const override { return tipoDANFE_; }
  virtual void SetTipoDANFE(dfe::TRUViTipoImpressao valor);
  bool QuebraLinhaEmDetalhamentos = true;
  bool ImprimeTotalLiquido = false;
  TpcnTributos ImprimeTributos = trbNormal;
  bool ExibeICMSDesoneradoComoDesconto = false;
  bool ExibeTotalTributosItem = false;
  TinfAdcProd ExibeInforAdicProduto = infDescricao;
  bool ImprimeCodigoEan = false;
  bool ImprimeInfContr = true;
  bool ImprimeNomeFantasia = false;
  bool ImprimeXPedNItemPed = false;

  // Set by the caller before printing.
  std::string Protocolo;  // a protocol for a note that carries none
  bool Cancelada = false;  // true only inside ImprimirDANFECancelado
  rtl::Currency vTribFed, vTribEst, vTribMun;
  std::string FonteTributos, ChaveTributos;

  void SetIndexImpressaoIndividual(int indice) override { FIndexImpressaoIndividual = indice; }
  std::string ArquivoPDF() const override { return dfe::TRUViDFeReport::ArquivoPDF(); }

  // --- Print operations (refused here) ---
  void ImprimirDANFE(const nfe::TNFe* ANFe) override;
  // Cancelada on for the call of ImprimirDANFE, off afterwards whatever happens.
  void ImprimirDANFECancelado(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumido(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumidoPDF(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumidoPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  virtual void ImprimirEVENTO(const nfe::TNFe* ANFe);
  virtual void ImprimirEVENTOPDF(const nfe::TNFe* ANFe);
  virtual void ImprimirEVENTOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe);
  virtual void ImprimirINUTILIZACAO(const nfe::TNFe* ANFe);
  virtual void ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe);
  virtual void ImprimirINUTILIZACAOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe);
  virtual void ImprimirCupomVerde(const std::string& QRCode, const std::string& MsgRodape,
                                  const nfe::TNFe* ANFe);
  // The NF-e component's requests: the same with no note.
  void ImprimirEVENTO() override { ImprimirEVENTO(nullptr); }
  void ImprimirEVENTOPDF() override { ImprimirEVENTOPDF(nullptr); }
  void ImprimirINUTILIZACAO() override { ImprimirINUTILIZACAO(nullptr); }
  void ImprimirINUTILIZACAOPDF() override { ImprimirINUTILIZACAOPDF(nullptr); }

  // With UsaSeparadorPathPDF: the NF-e file settings' folder of the current note (by its
  // model, issuer and, with EmissaoPathNFe, its date), created when missing.
  std::string MontarCaminhoPDF(const std::string& pasta) override;

  // --- Texts ---
  // CR LF with QuebraLinhaEmDetalhamentos, else " - ".
  virtual std::string SeparadorDetalhamentos() const;
  // "|" without a component, else its QuebradeLinha.
  std::string CaractereQuebraDeLinha() const;
  virtual std::string ManterCodigo(const std::string& scEAN, const std::string& scProd) const;
  virtual std::string ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant) const;
  virtual std::string ManterUnidades(const std::string& sUCom, const std::string& sUTrib) const;
  virtual std::string ManterQuantidades(double dQCom, double dQTrib) const;
  virtual std::string ManterValoresUnitarios(double dVCom, double dVTrib) const;
  virtual std::string ManterInfAdFisco(const nfe::TNFe& ANFe) const;
  virtual std::string TrataDocumento(const std::string& sCNPJCPF) const;
  virtual std::string ManterinfAdProd(const nfe::TNFe& aNFE, int inItem) const;
  virtual std::string ManterXPedNItemPed(const nfe::TNFe& aNFE, int inItem) const;
  virtual std::string ManterInfCompl(const nfe::TNFe& ANFe) const;
  virtual std::string ManterInfContr(const nfe::TNFe& ANFe) const;
  virtual std::string ManterObsFisco(const nfe::TNFe& ANFe) const;
  virtual std::string ManterProcreferenciado(const nfe::TNFe& ANFe) const;
  virtual std::string ManterVprod(double dVProd, double dvDesc) const;
  virtual std::string ManterCst(nfe::TpcnCRT dCRT, dfe::TCSOSNIcms dCSOSN,
                                dfe::TCSTIcms dCST) const;
  virtual std::string ManterdvTotTrib(double dvTotTrib) const;
  // "" for an index outside the items.
  std::string ManterXProd(const nfe::TNFe& aNFE, int inItem) const;

  // 0 for an index outside the items.
  double CalcularValorLiquidoItem(const nfe::TNFe& ANFE, int ANItem,
                                  TValorLiquidoFlag ATipoCalculo) const;
  double CalcularValorLiquidoItem(const nfe::TNFe& ANFE, int ANItem) const;
  double CalcularValorDescontoItem(const nfe::TNFe& ANFE, int ANItem) const;
  double CalcularValorDescontoTotal(const nfe::TNFe& ANFE) const;

protected:
  // ERUViNFeException "<operacao> não implementado em: <ClassName()>"; an engine that
  // stands in for one still to come says so instead. Never returns.
  [[noreturn]] virtual void Recusar(const std::string& operacao) const;

private:
  template <class C>
  std::string Observacoes(const C& obs) const;

  nfe::TRUViNFe* nfe_ = nullptr;
  dfe::TRUViTipoImpressao tipoDANFE_ = dfe::tiRetrato;
};

}  // namespace printing
