#include "emission/sat_cfe_ruvisat.h"

#include "fiscal/sat/integrador.h"
#include "fiscal/sat/print/sat_extrato_escpos.h"
#include "fiscal/sat/sat.h"
#include "platform/posprinter/pos_printer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace emission {

TSATCFeRUViSAT::TSATCFeRUViSAT()
    : impressora_(std::make_unique<posprinter::TRUViPosPrinter>()),
      integrador_(std::make_unique<sat::TRUViIntegrador>()),
      extrato_(std::make_unique<sat::TRUViSATExtratoESCPOS>()),
      sat_(std::make_unique<sat::TRUViSAT>()) {
  sat_->SetIntegrador(integrador_.get());
  sat_->ValidarNumeroSessaoResposta = true;
  sat_->NumeroTentativasValidarSessao = 2;
  sat_->OnGetcodigoDeAtivacao = [this](std::string& c) { c = codigo_; };
  sat_->OnGetsignAC = [this](std::string& c) { c = signAC_; };
  // Inside the command's bracket, with its session drawn: an empty answer lets the driver
  // call the device.
  sat_->OnEnviarDadosVenda = [this](const std::string& dados, std::string&) {
    if (OnAntesDeTransmitir) OnAntesDeTransmitir(kComandoVendaSAT, sat_->numeroSessao(), dados);
  };
  sat_->OnCancelarUltimaVenda = [this](const std::string& dados, std::string&) {
    if (OnAntesDeTransmitir)
      OnAntesDeTransmitir(kComandoCancelamentoSAT, sat_->numeroSessao(), dados);
  };
  // The component's log shows the commands it sends: the activation code and the signAC
  // never reach the file.
  sat_->OnGravarLog = [this](const std::string& linha, bool& tratado) {
    tratado = true;
    if (sat_->ArqLOG.empty()) return;
    std::string texto = linha;
    for (const std::string* segredo : {&codigo_, &signAC_})
      if (!segredo->empty()) texto = rtl::StringReplace(texto, *segredo, "********", rtl::rfReplaceAll);
    try {
      rtl::AppendFileBytes(sat_->ArqLOG, rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) + " - " +
                                             texto + "\r\n");
    } catch (const rtl::Exception&) {
      // A log that cannot be written never stops a command.
    }
  };
}

TSATCFeRUViSAT::~TSATCFeRUViSAT() {
  sat_->SetExtrato(nullptr);
  sat_.reset();
}

void TSATCFeRUViSAT::Configurar(const TConfiguracaoSAT& c) {
  sat::TRUViSAT& s = *sat_;
  if (s.Inicializado()) s.DesInicializar();
  s.SetModelo(c.Modelo);
  s.ArqLOG = c.ArqLOG;
  s.SetNomeDLL(c.NomeDLL);
  codigo_ = c.CodigoAtivacao;
  signAC_ = c.SignAC;
  sat::TRUViSATConfig& k = s.Config();
  k.ide_numeroCaixa = c.numeroCaixa;
  k.ide_tpAmb = c.tpAmb;
  k.ide_CNPJ = c.ide_CNPJ;
  k.emit_CNPJ = c.emit_CNPJ;
  k.emit_IE = c.emit_IE;
  k.emit_IM = c.emit_IM;
  k.emit_cRegTrib = c.emit_cRegTrib;
  if (c.alteraRegTribISSQN) k.emit_cRegTribISSQN = c.emit_cRegTribISSQN;
  k.emit_indRatISSQN = c.emit_indRatISSQN;
  k.SetPaginaDeCodigo(0);
  k.SetEhUTF8(false);
  k.infCFe_versaoDadosEnt = c.versaoDadosEnt;
  sat::TRUViSATConfigArquivos& a = s.ConfigArquivos();
  a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = true;
  a.SepararPorCNPJ = a.SepararPorModelo = a.SepararPorAno = true;
  a.SetSepararPorDia(true);
  if (!c.PastaArquivos.empty()) {
    a.SetPastaCFeVenda(c.PastaArquivos + "Vendas");
    a.SetPastaCFeCancelamento(c.PastaArquivos + "Cancelamentos");
    a.SetPastaEnvio(c.PastaArquivos + "Enviado");
  }
  posprinter::TRUViPosPrinter& p = *impressora_;
  p.Desativar();
  p.PaginaDeCodigo = posprinter::pcNone;
  p.SetPorta(c.Porta);
  p.SetColunasFonteNormal(48);
  p.LinhasEntreCupons = 0;
  p.EspacoEntreLinhas = 0;
  p.ControlePorta = true;
  p.Velocidade = c.Velocidade;
  if (c.ModeloImpressora >= 0) p.SetModelo(static_cast<posprinter::TPosPrinterModelo>(c.ModeloImpressora));
  extrato_->PosPrinter = impressora_.get();
  s.SetExtrato(extrato_.get());
  extrato_->ImprimeQRCode = true;
  extrato_->ImprimeChaveEmUmaLinha = sat::rSim;
  extrato_->ImprimeLogoLateral = false;
  extrato_->ImprimeQRCodeLateral = false;
  extrato_->ImprimeEmUmaLinha = false;
  extrato_->ImprimeDescAcrescItem = true;
}

void TSATCFeRUViSAT::SetInicializado(bool v) { sat_->SetInicializado(v); }
void TSATCFeRUViSAT::InicializaCFe() { sat_->InicializaCFe(); }
sat::TCFe& TSATCFeRUViSAT::CFe() { return sat_->CFe(); }
sat::TCFeCanc& TSATCFeRUViSAT::CFeCanc() { return sat_->CFeCanc(); }
void TSATCFeRUViSAT::EnviarDadosVenda() { sat_->EnviarDadosVenda(); }
void TSATCFeRUViSAT::EnviarDadosVenda(const std::string& dados) { sat_->EnviarDadosVenda(dados); }
void TSATCFeRUViSAT::CFe2CFeCanc() { sat_->CFe2CFeCanc(); }
void TSATCFeRUViSAT::CancelarUltimaVenda(const std::string& chave, const std::string& dados) {
  sat_->CancelarUltimaVenda(chave, dados);
}
void TSATCFeRUViSAT::ConsultarNumeroSessao(int numeroSessao) {
  sat_->ConsultarNumeroSessao(numeroSessao);
}
void TSATCFeRUViSAT::ConsultarStatusOperacional() { sat_->ConsultarStatusOperacional(); }
void TSATCFeRUViSAT::ImprimirExtrato() { sat_->ImprimirExtrato(); }
const sat::TRUViSATResposta& TSATCFeRUViSAT::Resposta() { return sat_->Resposta(); }
const sat::TRUViSATStatus& TSATCFeRUViSAT::Status() { return sat_->Status(); }
std::string TSATCFeRUViSAT::PastaEnvio() { return sat_->ConfigArquivos().PastaEnvio(); }

}  // namespace emission
