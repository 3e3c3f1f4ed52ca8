#include "erp/base/form_tef.h"

#include <algorithm>
#include <cctype>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/settings.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"

namespace erp {

namespace {

template <size_t N>
const char* Texto(const char* const (&textos)[N], int i) {
  return i >= 0 && i < static_cast<int>(N) ? textos[i] : "";
}

}  // namespace

TForm_TEF::TForm_TEF() {
  Caption = "Pagamento TEF";
  Name = "Form_TEF";
  PastaTEF = rtl::ProgramPath() + "TEF";
}

void TForm_TEF::FormShow() {
  static const char* const modalidades[] = {"Pagamento TEF", "Pagamento Cartão", "Pagamento Dinheiro",
                                            "Pagamento Cheque", "Pagamento Carteira Virtual"};
  static const char* const cartoes[] = {"", " Crédito", " Débito", " Voucher", " Frota", " Privado", " Outro"};
  static const char* const financiamentos[] = {"", " A Vista", " Parcelado Emissor", " Parcelado Loja",
                                               " Predatado", " Credito Emissor"};
  Caption = std::string(Texto(modalidades, Modalidade)) + Texto(cartoes, TipoCartao) +
            Texto(financiamentos, Financiamento);
  if (Parcelas != 0) Caption += " - " + std::to_string(Parcelas) + " parcelas";
}

void TForm_TEF::AdicionaLog(const std::string& linha) {
  mLog.push_back(linha);
  if (OnAtualiza) OnAtualiza();
}

void TForm_TEF::ExibeMensagem(const std::string& mensagem, tef::TTelaMensagem tela) {
  const std::string texto = mensagem.empty() ? " " : mensagem;
  if (tela != tef::TTelaMensagem::Operador) lMensagemOperador += "\n" + texto;
  if (tela != tef::TTelaMensagem::Cliente) lMensagemOperador = texto;
  if (OnAtualiza) OnAtualiza();
}

void TForm_TEF::MostraDataHora() {
  tef_->MensagemPinPad("TRAVENQUIST|" + rtl::FormatDateTime("dd/mm hh:nn:ss", rtl::Now()));
}

void TForm_TEF::ConfiguraTEF() {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select * from parametros_tef");
  q.Open();
  auto inteiro = [&](const char* c) { return q.IsEmpty() ? 0 : q.FieldByName(c).AsInteger(); };
  auto sim = [&](const char* c) { return !q.IsEmpty() && q.FieldByName(c).AsString() == "S"; };
  tef::TConfiguracao c;
  c.gerenciador = inteiro("gerenciador");
  c.qrcode = tef::QrCodeDoParametro(inteiro("qrcode"));
  c.pendente = static_cast<tef::TPendencia>(std::clamp(inteiro("confirma_pendente"), 0, 2));
  c.inicio = static_cast<tef::TPendenciaInicio>(std::clamp(inteiro("pendencia_inicializacao"), 0, 2));
  c.autoAtendimento = sim("auto_atendimento");
  c.imprimeReduzido = sim("imprime_reduzido");
  c.autoConfirmaPendente = sim("auto_confirma_pendente");
  c.suportaDesconto = sim("suporta_desconto");
  c.suportaSaque = sim("suporta_saque");
  c.enderecoServidor = q.IsEmpty() ? "" : q.FieldByName("endereco_servidor").AsString();
  if (!c.enderecoServidor.empty()) c.empresa = c.filial = std::to_string(common::Cad()._empresa);
  c.softwareHouse = "TRAVENQUIST ZODEVODE E INOVAÇÕES";
  c.cnpjSoftwareHouse = common::Settings().CnpjFabricante();
  c.aplicacao = "TRAVENQUIST";
  c.versao = common::Cad()._versao;
  c.operador = common::Cad()._nomeusuario;
  rtl::ForceDirectories(PastaTEF);
  c.pastaTrabalho = PastaTEF;
  c.arquivoLog = PastaTEF + "/log.txt";
  pendente_ = c.pendente;
  autoConfirma_ = c.autoConfirmaPendente;
  tef_ = tef::CriaTerminal(c.gerenciador);
  LigaEventos();
  tef_->Configura(c);
}

void TForm_TEF::LigaEventos() {
  tef::TEventosTef& e = tef_->eventos;
  e.QuandoGravarLog = [this](const std::string& linha) { AdicionaLog(linha); };
  e.QuandoExibirMensagem = [this](const std::string& m, tef::TTelaMensagem tela, int tempo) {
    // A timed message is the terminal's own; the operator label keeps what it shows.
    if (!m.empty() && tempo >= 0) return;
    ExibeMensagem(m, tela);
  };
  e.QuandoEsperarOperacao = [this](const std::string& operacao, bool& cancelar) {
    AdicionaLog("QuandoEsperarOperacao: " + operacao);
    if (FCanceladoPeloOperador) {
      FCanceladoPeloOperador = false;
      cancelar = true;
    }
  };
  e.QuandoPerguntarCampo = [this](const std::string& titulo, std::string&, bool&) {
    AdicionaLog("QuandoPerguntarCampo: " + titulo);
  };
  e.QuandoPerguntarMenu = [this](const std::string& titulo, const std::vector<std::string>& opcoes, int& escolha) {
    std::string linhas;
    for (const std::string& o : opcoes) linhas += (linhas.empty() ? "" : "\n") + o;
    AdicionaLog("QuandoPerguntarMenu: " + titulo + "\n" + linhas);
    if (opcoes.empty()) escolha = -1;
  };
  e.QuandoDetectarTransacaoPendente = [](const tef::TResposta& r, tef::TStatusTransacao& status) {
    const std::string texto = "Transação Pendente\n" + (r.erro.empty() ? r.textoEspecialOperador : r.erro) +
                              "\n\nConfirmar ?";
    status = common::CaixaMensagem(texto, "Confirmação", ui::mtConfirmation, {ui::mbYes, ui::mbNo}) == ui::mrYes
                 ? tef::TStatusTransacao::SucessoManual
                 : tef::TStatusTransacao::ErroDiverso;
  };
  e.QuandoFinalizarOperacao = [this](const tef::TResposta& r) { FinalizaOperacao(r); };
  e.QuandoFinalizarTransacao = [] {};
}

void TForm_TEF::FinalizaOperacao(const tef::TResposta& r) {
  AdicionaLog("");
  AdicionaLog("");
  AdicionaLog("------ Fim da Operação ------");
  AdicionaLog(std::string("Sucesso: ") + (r.sucesso ? "SIM" : "NÃO"));
  AdicionaLog("Resultado: " + r.textoEspecialOperador);
  if (r.total > rtl::Currency(0)) {
    AdicionaLog("");
    AdicionaLog("- Rede: " + r.rede);
    AdicionaLog("- NSU: " + r.nsu);
    AdicionaLog("- Parcelas: " + std::to_string(r.parcelas) + ", parcelado por: " + r.parcelamento);
    AdicionaLog(std::string("- Tipo Cartão: ") + (r.debito ? "Debito" : r.credito ? "Crédito" : "") +
                " - Valor: " + rtl::FormatCurr(",0.00", r.total));
  }
  if (!r.sucesso) {
    std::string texto = r.textoEspecialOperador;
    std::string maiusculo = texto;
    std::transform(maiusculo.begin(), maiusculo.end(), maiusculo.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    if (maiusculo.find("PENDENTE") != std::string::npos) {
      if (pendente_ == tef::TPendencia::Confirmar) texto += "\nTransação será CONFIRMADA";
      else if (pendente_ == tef::TPendencia::Estornar) texto += "\nTransação será ESTORNADA";
      else texto.clear();
    }
    if (!texto.empty()) common::CaixaMensagem(texto, "Erro", ui::mtError, {ui::mbOK});
  } else if (r.cabecalho != "CRT" && !autoConfirma_ && r.confirmar) {
    tef_->FinalizaTransacao(tef::TStatusTransacao::SucessoAutomatico);
  }
}

void TForm_TEF::Timer1Timer() {
  try {
    Paga();
  } catch (...) {
    Encerra();
    throw;
  }
  Encerra();
}

void TForm_TEF::Encerra() {
  common::FechaAguarde();
  if (!tef_) return;
  tef_->LimpaRespostas();
  tef_->Desinicializa();
}

void TForm_TEF::Paga() {
  common::MostraAguarde("Inicializando pagamento...");
  ConfiguraTEF();
  if (!tef_->Inicializado()) tef_->Inicializa();
  MostraDataHora();
  AdicionaLog("- AtivarTEF");
  tef_->LimpaRespostas();
  common::FechaAguarde();

  tef::TPagamento p;
  p.identificacao = std::to_string(pedido);
  p.valor = rtl::Currency(valor);
  p.modalidade = Modalidade;
  p.tiposCartao = {TipoCartao};
  p.financiamento = Financiamento;
  p.parcelas = Parcelas;
  const bool aceito = tef_->EfetuaPagamento(p);
  const tef::TResposta& r = tef_->UltimaResposta();
  OK = aceito && r.sucesso && r.aprovada;
  if (OK) {
    common::MostraAguarde("Finalizando operação...");
    NSU = r.nsu;
    Rede = r.rede;
    CNPJCredenciadora = r.cnpjCredenciadora;
    if (const tef::TResposta* t = tef_->Procura(Rede, NSU)) {
      ImagemComprovante1aVia = t->via1;
      ImagemComprovante2aVia = t->via2;
      CodigoAutorizacaoTransacao = t->autorizacao;
    }
  } else {
    AdicionaLog("Falha no pagamento TEF.");
  }
  MostraDataHora();
}

int TForm_TEF::ShowModal() {
  FormShow();
  if (OnExibe) return OnExibe(*this);
  Timer1Timer();
  return OnShowModal ? OnShowModal(*this) : ui::mrOk;
}

}  // namespace erp
