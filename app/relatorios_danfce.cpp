#include "app/relatorios_danfce.h"

#include <string>

#include "fiscal/nfe/nfe.h"
#include "platform/posprinter/pos_printer.h"
#include "printing/banded/danfce_fortes.h"
#include "printing/banded/danfce_fortes_a4.h"
#include "printing/escpos/danfe_escpos.h"

namespace monitor {

namespace {

// The receipt on the printer of the dialog's options, applied before every print.
class TDANFCeEscPos : public printing::TRUViNFeDANFeESCPOS {
public:
  TDANFCeEscPos() {
    SetPosPrinter(&impressora_);
    // The send dialog's form settings: four decimals in quantities and unit prices shown
    // with two at least, the payment's type, brand and authorisation, continuous paper and
    // the trade name.
    CasasDecimais().SetqCom(4);
    CasasDecimais().SetvUnCom(4);
    CasasDecimais().Formato = dfe::tdetMascara;
    CasasDecimais().MaskqCom = "###,###,###,##0.00";
    CasasDecimais().MaskvUnCom = "###,###,###,##0.00";
    CasasDecimais().MaskAliquota = ",0.00";
    DescricaoPagamentos = {printing::icaTipo, printing::icaBandeira, printing::icaAutorizacao};
    FormularioContinuo = true;
    ImprimeNomeFantasia = true;
    impressora_.ConfigQRCode.LarguraModulo = 4;
  }

  void Ligar(const emission::TOpcoesDANFCe& opcoes) { opcoes_ = &opcoes; }

  void ImprimirDANFE(const nfe::TNFe* n) override {
    Aplicar();
    TRUViNFeDANFeESCPOS::ImprimirDANFE(n);
  }
  void ImprimirDANFEResumido(const nfe::TNFe* n) override {
    Aplicar();
    TRUViNFeDANFeESCPOS::ImprimirDANFEResumido(n);
  }
  void ImprimirDANFECancelado(const nfe::TNFe* n) override {
    Aplicar();
    TRUViNFeDANFeESCPOS::ImprimirDANFECancelado(n);
  }
  void ImprimirINUTILIZACAO(const nfe::TNFe* n) override {
    Aplicar();
    TRUViNFeDANFeESCPOS::ImprimirINUTILIZACAO(n);
  }
  void ImprimirCupomVerde(const std::string& qr, const std::string& msg, const nfe::TNFe* n) override {
    Aplicar();
    TRUViNFeDANFeESCPOS::ImprimirCupomVerde(qr, msg, n);
  }
  using TRUViNFeDANFeESCPOS::ImprimirINUTILIZACAO;

private:
  void Aplicar() {
    if (opcoes_ == nullptr) return;
    const emission::TOpcoesDANFCe& o = *opcoes_;
    const emission::TOpcoesDANFCe::TImpressora& i = o.Impressora;
    const int modelo = i.Modelo >= posprinter::ppTexto && i.Modelo <= posprinter::ppExterno ? i.Modelo : 0;
    impressora_.SetModelo(static_cast<posprinter::TPosPrinterModelo>(modelo));
    impressora_.SetPorta(i.Porta);
    impressora_.Velocidade = i.Velocidade;
    impressora_.EspacoEntreLinhas = i.EspacoEntreLinhas;
    impressora_.LinhasEntreCupons = i.LinhasEntreCupons;
    impressora_.CortaPapel = i.CortarPapel;
    impressora_.ControlePorta = i.ControlePorta;
    Logo = o.Logo;
    ExpandeLogoMarca = o.ExpandeLogoMarca;
    Email = o.Email;
    Usuario = o.Usuario;
    Sistema = o.Sistema;
    Site = o.Site;
    SetPathPDF(o.PathPDF);
    SetImprimeEmUmaLinha(o.ImprimeEmUmaLinha);
    ImprimeDescAcrescItem = o.ImprimeDescAcrescItem;
    ViaConsumidor = o.ViaConsumidor;
    ImprimeTotalLiquido = o.ImprimeTotalLiquido;
    vTroco = o.vTroco;
  }

  posprinter::TRUViPosPrinter impressora_;
  const emission::TOpcoesDANFCe* opcoes_ = nullptr;
};

// The options of the send dialog copied onto a banded receipt before each print.
void AplicarOpcoes(printing::TRUViNFeDANFCEClass& d, const emission::TOpcoesDANFCe& o) {
  d.Logo = o.Logo;
  d.ExpandeLogoMarca = o.ExpandeLogoMarca;
  d.Email = o.Email;
  d.Usuario = o.Usuario;
  d.Sistema = o.Sistema;
  d.Site = o.Site;
  d.SetPathPDF(o.PathPDF);
  d.SetImprimeEmUmaLinha(o.ImprimeEmUmaLinha);
  d.ImprimeDescAcrescItem = o.ImprimeDescAcrescItem;
  d.ViaConsumidor = o.ViaConsumidor;
  d.ImprimeTotalLiquido = o.ImprimeTotalLiquido;
  d.vTroco = o.vTroco;
}

// A banded receipt (roll or A4) that takes the dialog's options at every print.
template <class TBase>
class TDANFCeBandas : public TBase {
public:
  TDANFCeBandas() {
    // The send dialog's form settings, as for the receipt printer.
    this->CasasDecimais().SetqCom(4);
    this->CasasDecimais().SetvUnCom(4);
    this->CasasDecimais().Formato = dfe::tdetMascara;
    this->CasasDecimais().MaskqCom = "###,###,###,##0.00";
    this->CasasDecimais().MaskvUnCom = "###,###,###,##0.00";
    this->DescricaoPagamentos = {printing::icaTipo, printing::icaBandeira, printing::icaAutorizacao};
    this->FormularioContinuo = true;
    this->ImprimeNomeFantasia = true;
  }
  void Ligar(const emission::TOpcoesDANFCe& opcoes) { opcoes_ = &opcoes; }

  void ImprimirDANFE(const nfe::TNFe* n) override {
    Aplicar();
    TBase::ImprimirDANFE(n);
  }
  void ImprimirDANFEResumido(const nfe::TNFe* n) override {
    Aplicar();
    TBase::ImprimirDANFEResumido(n);
  }
  void ImprimirDANFECancelado(const nfe::TNFe* n) override {
    Aplicar();
    TBase::ImprimirDANFECancelado(n);
  }
  void ImprimirDANFEPDF(const nfe::TNFe* n) override {
    Aplicar();
    TBase::ImprimirDANFEPDF(n);
  }
  void ImprimirDANFEPDF(rtl::TStream& s, const nfe::TNFe* n) override {
    Aplicar();
    TBase::ImprimirDANFEPDF(s, n);
  }
  void ImprimirDANFEResumidoPDF(const nfe::TNFe* n) override {
    Aplicar();
    TBase::ImprimirDANFEResumidoPDF(n);
  }
  void ImprimirDANFEResumidoPDF(rtl::TStream& s, const nfe::TNFe* n) override {
    Aplicar();
    TBase::ImprimirDANFEResumidoPDF(s, n);
  }

private:
  void Aplicar() {
    if (opcoes_ != nullptr) AplicarOpcoes(*this, *opcoes_);
  }
  const emission::TOpcoesDANFCe* opcoes_ = nullptr;
};

}  // namespace

struct TRelatoriosDANFCe::Impl {
  TDANFCeEscPos escpos;
  TDANFCeBandas<printing::TRUViNFeDANFCeFortes> bobina;
  TDANFCeBandas<printing::TRUViNFeDANFCeFortesA4> a4;
};

TRelatoriosDANFCe::TRelatoriosDANFCe() : impl_(std::make_unique<Impl>()) {}
TRelatoriosDANFCe::~TRelatoriosDANFCe() = default;

nfe::TRUViDFeDANFeReport* TRelatoriosDANFCe::Relatorio(const emission::TOpcoesDANFCe& opcoes) {
  switch (opcoes.Motor) {
    case emission::mdFortesBobina:
      impl_->bobina.Ligar(opcoes);
      return &impl_->bobina;
    case emission::mdFortesA4:
      impl_->a4.Ligar(opcoes);
      return &impl_->a4;
    case emission::mdEscPos:
      break;
  }
  impl_->escpos.Ligar(opcoes);
  return &impl_->escpos;
}

}  // namespace monitor
