// The card-terminal (TEF) interface of the payment window: a manager is configured, started,
// asked for one payment and its answers read back; while it works it reports through the
// events (log lines, messages for the operator and the customer, waits, questions, a pending
// transaction, the end of an operation). No manager of a card network is built in:
// CriaTerminal refuses every one with a "não disponível" rtl::Exception until a terminal
// maker is installed (tests install TTerminalTefRoteiro). Main thread only: the events run
// on the caller's thread, inside the calls that raise them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"

namespace tef {

// The managers a configuration row may name, by their index in the row.
const std::vector<std::string>& Gerenciadores();

enum class TQrCode { NaoSuportado, Automatico, PinPad, Aplicacao };
// The row's value: 0 not supported, 2 on the pin pad, 3 or 4 in the application, any other
// automatic.
TQrCode QrCodeDoParametro(int valor);

enum class TPendencia { Confirmar, Estornar, Perguntar };
enum class TPendenciaInicio { Nada, Processar, CancelarOuEstornar };
enum class TStatusTransacao { SucessoAutomatico, SucessoManual, ErroDiverso };
enum class TTelaMensagem { Todas, Operador, Cliente };

struct TConfiguracao {
  int gerenciador = 0;  // index in Gerenciadores(); 0 none
  TQrCode qrcode = TQrCode::Automatico;
  TPendencia pendente = TPendencia::Confirmar;
  TPendenciaInicio inicio = TPendenciaInicio::Nada;
  bool autoAtendimento = false, imprimeReduzido = false, autoConfirmaPendente = false;
  bool suportaDesconto = false, suportaSaque = false;
  std::string enderecoServidor, empresa, filial;  // empresa/filial sent only with a server
  std::string softwareHouse, cnpjSoftwareHouse, aplicacao, versao, operador;
  std::string arquivoLog, pastaTrabalho;
};

struct TPagamento {
  std::string identificacao;
  rtl::Currency valor;
  int modalidade = 0;  // 0 not defined, 1 card, 2 cash, 3 cheque, 4 virtual wallet
  std::vector<int> tiposCartao;  // 0 not defined, 1 credit, 2 debit, 3 voucher, 4 fleet, ...
  int financiamento = 0;  // 0 not defined, 1 at sight, 2 issuer, 3 shop, 4 pre-dated, 5 credit
  int parcelas = 0;
};

struct TResposta {
  bool sucesso = false, aprovada = false, confirmar = false, credito = false, debito = false;
  std::string nsu, rede, cnpjCredenciadora, cabecalho, textoEspecialOperador, erro;
  rtl::Currency total;
  int parcelas = 0;
  std::string parcelamento;  // identifier of the instalment mode
  std::string via1, via2, autorizacao;  // receipts and authorisation code
};

struct TEventosTef {
  std::function<void(const std::string& linha)> QuandoGravarLog;
  // tempo < 0: show until replaced; 0 or more: a timed message the window does not show.
  std::function<void(const std::string& mensagem, TTelaMensagem tela, int tempo)> QuandoExibirMensagem;
  std::function<void(const std::string& operacao, bool& cancelar)> QuandoEsperarOperacao;
  // Left false: no answer.
  std::function<void(const std::string& titulo, std::string& resposta, bool& respondido)> QuandoPerguntarCampo;
  // `escolha` comes preselected; -1 is none.
  std::function<void(const std::string& titulo, const std::vector<std::string>& opcoes, int& escolha)>
      QuandoPerguntarMenu;
  std::function<void(const TResposta& resposta, TStatusTransacao& status)> QuandoDetectarTransacaoPendente;
  std::function<void(const TResposta& resposta)> QuandoFinalizarOperacao;
  std::function<void()> QuandoFinalizarTransacao;
};

class ITerminalTef {
public:
  virtual ~ITerminalTef() = default;
  TEventosTef eventos;
  virtual void Configura(const TConfiguracao& configuracao) = 0;
  virtual bool Inicializado() const = 0;
  virtual void Inicializa() = 0;
  virtual void Desinicializa() = 0;
  // "|" separates the two lines of the pin pad.
  virtual void MensagemPinPad(const std::string& texto) = 0;
  virtual void LimpaRespostas() = 0;
  // True when the manager accepted the payment; its answer is UltimaResposta().
  virtual bool EfetuaPagamento(const TPagamento& pagamento) = 0;
  virtual const TResposta& UltimaResposta() const = 0;
  // The answer of the list with that network and NSU; nullptr when none.
  virtual const TResposta* Procura(const std::string& rede, const std::string& nsu) const = 0;
  virtual void FinalizaTransacao(TStatusTransacao status) = 0;
};

// The terminal of the configuration's manager, made by the installed maker. Without one:
// rtl::Exception "Gerenciador TEF <nome> não disponível".
std::unique_ptr<ITerminalTef> CriaTerminal(int gerenciador);
using TFabricaTerminal = std::function<std::unique_ptr<ITerminalTef>(int gerenciador)>;
// Installs the maker (nullptr removes it); returns the previous one.
TFabricaTerminal InstalaFabricaTerminal(TFabricaTerminal fabrica);

}  // namespace tef
