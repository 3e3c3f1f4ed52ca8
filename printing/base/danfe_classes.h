// The printed texts of the two document kinds, over the DANFE report base:
// TRUViNFeDANFEClass for every NF-e (model 55) engine (receipt stub, invoice, duplicates and
// ISSQN blocks, the item details of vehicles, medicines, arms, fuel and traceability, the
// referenced documents, contingency, protocol, SUFRAMA and payment lines, and the assembled
// additional data) and TRUViNFeDANFCEClass for every NFC-e (model 65) engine (roll width,
// item layout, QR code and logo placement, the consumer copy and change, the payment
// description). Neither prints; the engines ask them for texts. One report, one thread.
#pragma once

#include <bitset>
#include <initializer_list>
#include <string>

#include "printing/base/danfe_report.h"

namespace nfe {
struct TpagCollectionItem;
}

namespace printing {

enum TDetVeiculo {
  dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie,
  dv_tpComb, dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic,
  dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum TDetCombustivel {
  dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
enum TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };

// A set of one of the enumerations above, walked in the enumeration's order.
template <class E, std::size_t N>
class TConjunto {
public:
  TConjunto() = default;
  TConjunto(std::initializer_list<E> membros) {
    for (E m : membros) bits_.set(static_cast<std::size_t>(m));
  }
  static TConjunto Todos() {
    TConjunto c;
    c.bits_.set();
    return c;
  }
  bool Contem(E m) const { return bits_.test(static_cast<std::size_t>(m)); }
  void Incluir(E m) { bits_.set(static_cast<std::size_t>(m)); }
  void Excluir(E m) { bits_.reset(static_cast<std::size_t>(m)); }
  bool Vazio() const { return bits_.none(); }

private:
  std::bitset<N> bits_;
};

using TDetVeiculos = TConjunto<TDetVeiculo, 24>;
using TDetMedicamentos = TConjunto<TDetMedicamento, 5>;
using TDetArmamentos = TConjunto<TDetArmamento, 4>;
using TDetCombustiveis = TConjunto<TDetCombustivel, 8>;
using TDetRastros = TConjunto<TDetRastro, 5>;

// The national NF-e portal's address, printed in the DANFE's authenticity line.
inline constexpr const char* kPortalNacionalNFe = "www.nfe.fazenda.gov.br/portal";

class TRUViNFeDANFEClass : public TRUViDFeDANFeReport {
public:
  TRUViNFeDANFEClass() = default;
  std::string ClassName() const override { return "TRUViNFeDANFEClass"; }

  nfe::TImprimirUnidQtdeValor ImprimeValor = nfe::iuComercial;
  bool ImprimeDescPorPercentual = false;
  bool ImprimeDetalhamentoEspecifico = true;
  nfe::TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = nfe::idaiSempre;
  dfe::TPosRecibo PosCanhoto = dfe::prCabecalho;
  dfe::TPosReciboLayout PosCanhotoLayout = dfe::prlPadrao;
  bool ExibeResumoCanhoto = true;
  std::string TextoResumoCanhoto;
  bool ExibeCampoFatura = true;
  bool ExibeDadosISSQN = false;
  bool ExibeDadosDocReferenciados = true;
  bool ExibeDadosInscricaoSuframa = true;
  TDetVeiculos DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod,
                           dv_anoFab};
  TDetMedicamentos DetMedicamentos = TDetMedicamentos::Todos();
  TDetArmamentos DetArmamentos = TDetArmamentos::Todos();
  TDetCombustiveis DetCombustiveis = TDetCombustiveis::Todos();
  TDetRastros DetRastros = TDetRastros::Todos();
  nfe::TpcnPercentualTributos TributosPercentual() const { return tributosPercentual_; }
  // Any value but ptPersonalizado also sets TributosPercentualPersonalizado to 0.
  void SetTributosPercentual(nfe::TpcnPercentualTributos v);
  double TributosPercentualPersonalizado() const { return tributosPersonalizado_; }
  // Stored as 0 unless TributosPercentual is ptPersonalizado.
  void SetTributosPercentualPersonalizado(double v);
  bool ExpandirDadosAdicionaisAuto = false;
  nfe::TpcnInformacoesDePagamento ExibeCampoDePagamento = nfe::eipNunca;
  bool Etiqueta = false;
  bool FormatarNumeroDocumento = true;
  bool ExibeCampoDuplicata = true;
  bool LogoemCima = false;

  // The base text, the approximate taxes, then (ImprimeDetalhamentoEspecifico) vehicle,
  // medicine, traceability, arms and fuel details.
  std::string ManterinfAdProd(const nfe::TNFe& aNFE, int inItem) const override;
  virtual std::string ManterVeiculos(const nfe::TNFe& aNFE, int inItem) const;
  virtual std::string ManterMedicamentos(const nfe::TNFe& aNFE, int inItem) const;
  virtual std::string ManterArma(const nfe::TNFe& aNFE, int inItem) const;
  virtual std::string ManterCombustivel(const nfe::TNFe& aNFE, int inItem) const;
  virtual std::string ManterRastro(const nfe::TNFe& aNFE, int inItem) const;
  // The discount, or as a percentage of the item's value with ImprimeDescPorPercentual.
  virtual double ManterVDesc(double dvDesc, double dVUnCom, double dQCom) const;
  virtual std::string ManterDocreferenciados(const nfe::TNFe& aNFE) const;
  virtual std::string ManterContingencia(const nfe::TNFe& aNFE) const;
  virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) const;
  virtual std::string ManterValAprox(const nfe::TNFe& aNFE, int inItem) const;
  bool ManterColunaDesconto(double Value) const;
  std::string ManterProtocolo(const nfe::TNFe& aNFE) const;
  std::string ManterSuframa(const nfe::TNFe& aNFE) const;
  std::string ManterPagamentos(const nfe::TNFe& aNFE) const;
  // Protocol, SUFRAMA, payments, referenced documents, tax-office data and observations,
  // processes, taxpayer observations, complementary data and contingency, with every line
  // break as CR LF.
  std::string ManterInformacoesDadosAdicionais(const nfe::TNFe& aNFE) const;

private:
  nfe::TpcnPercentualTributos tributosPercentual_ = nfe::ptValorProdutos;
  double tributosPersonalizado_ = 0;
};

enum TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };
using TDescricaoPagamentos = TConjunto<TDescricaoPagamento, 3>;

class TRUViNFeDANFCEClass : public TRUViDFeDANFeReport {
public:
  TRUViNFeDANFCEClass() = default;
  std::string ClassName() const override { return "TRUViNFeDANFCEClass"; }

  int LarguraBobina = 302;
  bool ImprimeDescAcrescItem = true;
  bool ImprimeItens = true;
  bool ImprimeQRCodeLateral = false;
  bool ImprimeLogoLateral = false;
  int EspacoFinal = 38;
  TDescricaoPagamentos DescricaoPagamentos{icaTipo, icaBandeira};
  bool ImprimeEmUmaLinha() const { return emUmaLinha_; }
  void SetImprimeEmUmaLinha(bool v);  // true clears ImprimeEmDuasLinhas
  bool ImprimeEmDuasLinhas() const { return emDuasLinhas_; }
  void SetImprimeEmDuasLinhas(bool v);  // true clears ImprimeEmUmaLinha
  bool FormatarNumeroDocumento = true;

  rtl::Currency vTroco;  // change given to the consumer
  bool ViaConsumidor = false;

  // The payment's type, card brand and authorisation as DescricaoPagamentos asks.
  virtual std::string ManterDescricaoPagamentos(const nfe::TpagCollectionItem& aPagto) const;

private:
  bool emUmaLinha_ = false, emDuasLinhas_ = false;
};

}  // namespace printing
