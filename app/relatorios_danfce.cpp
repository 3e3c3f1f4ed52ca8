#include "app/relatorios_danfce.h"

#include <string>

#include "fiscal/nfe/nfe.h"
#include "platform/posprinter/pos_printer.h"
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

// An engine still to come: every print says so.
class TDANFCePendente : public printing::TRUViNFeDANFCEClass {
public:
  explicit TDANFCePendente(std::string nome) : nome_(std::move(nome)) {}
  std::string ClassName() const override { return nome_; }

protected:
  [[noreturn]] void Recusar(const std::string& operacao) const override {
    throw nfe::ERUViNFeException(operacao + " não disponível: o DANFCe " + nome_ +
                                 " ainda não foi construído");
  }

private:
  std::string nome_;
};

}  // namespace

struct TRelatoriosDANFCe::Impl {
  TDANFCeEscPos escpos;
  TDANFCePendente bobina{"TRUViNFeDANFCeFortes"};
  TDANFCePendente a4{"TRUViNFeDANFCeFortesA4"};
};

TRelatoriosDANFCe::TRelatoriosDANFCe() : impl_(std::make_unique<Impl>()) {}
TRelatoriosDANFCe::~TRelatoriosDANFCe() = default;

nfe::TRUViDFeDANFeReport* TRelatoriosDANFCe::Relatorio(const emission::TOpcoesDANFCe& opcoes) {
  switch (opcoes.Motor) {
    case emission::mdFortesBobina:
      return &impl_->bobina;
    case emission::mdFortesA4:
      return &impl_->a4;
    case emission::mdEscPos:
      break;
  }
  impl_->escpos.Ligar(opcoes);
  return &impl_->escpos;
}

}  // namespace monitor
