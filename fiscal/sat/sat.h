// TRUViSAT: the one component through which the system drives a SAT-CF-e device. It owns the
// sale and cancellation models, the configuration, the network document, the parsed answer
// and status of the last command and one driver chosen by Modelo: the vendor's shared object
// (sat_dinamico.h) or the MF-e over the state Integrador (sat_mfe.h). Every command runs in
// one bracket, IniciaComando (busy check, new session, log) and FinalizaComando (decoding,
// log, parsing, session check and recovery); around it the component saves what it sends and
// receives and prints through a linked receipt. Device answer codes are not errors: callers
// judge them through Resposta(). Errors are ERUViSATErro. Main thread; AguardandoResposta
// refuses a second command while one waits.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "fiscal/sat/rede.h"
#include "fiscal/sat/sat_class.h"
#include "platform/rtl/string_list.h"

namespace dfe {
class TDFeSSL;
class TZORiDudi;
}  // namespace dfe

namespace sat {

class TRUViIntegrador;
class TRUViSATExtratoClass;

using TRUViSATGetChave = std::function<void(std::string& chave)>;
using TRUViSATGetNumeroSessao = std::function<void(int& numeroSessao)>;
using TRUViSATEvento = std::function<void(std::string& retorno)>;
using TRUViSATEventoDados = std::function<void(const std::string& dados, std::string& retorno)>;
using TRUViSATMensagem = std::function<void(int cod, const std::string& mensagem)>;
using TRUViSATCalcPathEvent =
    std::function<void(std::string& path, const std::string& cnpj, rtl::TDateTime data)>;
using TRUViSATGravarLog = std::function<void(const std::string& linha, bool& tratado)>;

class TRUViSAT {
public:
  TRUViSAT();
  ~TRUViSAT();
  TRUViSAT(const TRUViSAT&) = delete;
  TRUViSAT& operator=(const TRUViSAT&) = delete;

  // --- Settings ---
  TRUViSATModelo Modelo() const { return modelo_; }
  // Destroys the old driver and creates the new one; refused while initialised and, for
  // mfe_Integrador_XML, without an Integrador.
  void SetModelo(TRUViSATModelo modelo);
  const std::string& NomeDLL() const { return nomeDLL_; }
  // Stored trimmed. There is no default library: an empty name stays empty and binding then
  // refuses naming the setting.
  void SetNomeDLL(const std::string& nome);
  bool ValidarNumeroSessaoResposta = false;
  int NumeroTentativasValidarSessao = 1;
  std::string ArqLOG;
  TRUViSATConfig& Config() { return *config_; }
  TRUViSATConfigArquivos& ConfigArquivos() { return *configArquivos_; }
  TRede& Rede() { return *rede_; }
  dfe::TDFeSSL& SSL() { return *ssl_; }

  // Non-owning links; the caller keeps them alive while linked.
  dfe::TZORiDudi* MAIL() const { return mail_; }
  void SetMAIL(dfe::TZORiDudi* mail) { mail_ = mail; }
  TRUViIntegrador* Integrador() const { return integrador_; }
  void SetIntegrador(TRUViIntegrador* integrador);
  TRUViSATExtratoClass* Extrato() const { return extrato_; }
  // Keeps the link mutual: the old receipt forgets this component, the new one points here.
  void SetExtrato(TRUViSATExtratoClass* extrato);

  // --- Events ---
  TRUViSATGravarLog OnGravarLog;
  TRUViSATGetChave OnGetcodigoDeAtivacao;
  TRUViSATGetChave OnGetsignAC;
  TRUViSATGetNumeroSessao OnGetNumeroSessao;
  std::function<void()> OnAguardandoRespostaChange;
  TRUViSATEventoDados OnEnviarDadosVenda, OnCancelarUltimaVenda, OnConsultarNumeroSessao;
  TRUViSATEvento OnConsultaStatusOperacional, OnExtrairLogs, OnConsultarSAT,
      OnConsultarUltimaSessaoFiscal;
  TRUViSATMensagem OnMensagemSEFAZ;
  TRUViSATCalcPathEvent OnCalcPath;

  // --- State ---
  TRUViSATClass& SAT() { return *driver_; }
  bool Inicializado() const { return inicializado_; }
  void SetInicializado(bool v) { v ? Inicializar() : DesInicializar(); }
  std::string ModeloStr() const { return driver_->ModeloStr(); }
  int numeroSessao() const { return numeroSessao_; }
  std::string codigoDeAtivacao() const;
  std::string signAC() const;
  const std::string& RespostaComando() const { return respostaComando_; }
  bool AguardandoResposta() const { return aguardando_; }
  TCFe& CFe() { return *cfe_; }
  TCFeCanc& CFeCanc() { return *cfeCanc_; }
  TLoteCFeCollection& LoteCFe() { return loteCFe_; }
  TLoteCFeCancCollection& LoteCFeCanc() { return loteCFeCanc_; }
  TRUViSATStatus& Status() { return status_; }
  TRUViSATResposta& Resposta() { return resposta_; }
  const std::string& PrefixoCFe() const { return prefixoCFe_; }
  std::string GetNomeModeloCFe() const { return prefixoCFe_; }

  void Inicializar();
  void DesInicializar();

  // --- Device commands: each returns the decoded answer, parsed into Resposta() ---
  std::string AssociarAssinatura(const std::string& CNPJvalue, const std::string& assinaturaCNPJs);
  std::string AtivarSAT(int subComando, const std::string& CNPJ, int cUF);
  std::string AtualizarSoftwareSAT();
  std::string BloquearSAT();
  std::string CancelarUltimaVenda();
  std::string CancelarUltimaVenda(const std::string& chave, const std::string& dadosCancelamento);
  std::string ComunicarCertificadoICPBRASIL(const std::string& certificado);
  std::string ConfigurarInterfaceDeRede(const std::string& dadosConfiguracao = "");
  std::string ConsultarNumeroSessao(int cNumeroDeSessao);
  std::string ConsultarSAT();
  std::string ConsultarStatusOperacional();
  std::string ConsultarUltimaSessaoFiscal();
  std::string DesbloquearSAT();
  std::string EnviarDadosVenda();
  std::string EnviarDadosVenda(const std::string& dadosVenda);
  // The device log's bytes (answer 15000), "" otherwise.
  std::string ExtrairLogs();
  void ExtrairLogs(rtl::TStringList& lista);
  void ExtrairLogs(const std::string& arquivo);
  std::string TesteFimAFim(const std::string& dadosVenda);
  std::string TrocarCodigoDeAtivacao(const std::string& codigoDeAtivacaoOuEmergencia, int opcao,
                                     const std::string& novoCodigo);

  // --- Other operations ---
  void InicializaCFe(TCFe* ACFe = nullptr);
  void CFe2CFeCanc();
  std::string GerarCFeIni();
  bool LerLoteCFe(const std::string& AFileName, bool AGravarXml);
  bool ValidarDadosVenda(const std::string& dadosVenda, std::string& msgErro);
  double VerificarVersaoSAT(double VersaoLayout = 0);
  void ImprimirExtrato();
  void ImprimirExtratoResumido();
  void ImprimirExtratoCancelamento();
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const std::string& NomeArq, const rtl::TStringList* sMensagem,
                   const rtl::TStringList* sCC, const rtl::TStringList* Anexos,
                   const std::string* dadosCFe);
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* Anexos = nullptr);
  std::string CalcCFeNomeArq(const std::string& Pasta, const std::string& NomeArquivo = "",
                             const std::string& Sufixo = "", const std::string& Extensao = ".xml");
  std::string CalcCFeCancNomeArq(const std::string& Pasta, const std::string& NomeArquivo = "",
                                 const std::string& Sufixo = "",
                                 const std::string& Extensao = ".xml");
  int GerarnumeroSessao();
  void DoLog(const std::string& linha);
  void IniciaComando();
  std::string FinalizaComando(const std::string& AResult);
  void DecodificaRetorno6000();
  void DecodificaRetorno7000();

private:
  void SetAguardando(bool v);
  // The bracket around one driver call: hook first, driver when the hook gave nothing.
  std::string Executar(const std::string& comandoLog, const std::function<bool(std::string&)>& hook,
                       const std::function<std::string()>& chamada, int sessaoAVerificar = 0);
  void GravarEnvio(const std::string& dados, const std::string& sufixo, const std::string& textoLog);

  TRUViSATModelo modelo_ = satNenhum;
  std::string nomeDLL_;
  std::unique_ptr<TRUViSATConfig> config_;
  std::unique_ptr<TRUViSATConfigArquivos> configArquivos_;
  std::unique_ptr<TRede> rede_;
  std::unique_ptr<dfe::TDFeSSL> ssl_;
  std::unique_ptr<TCFe> cfe_;
  std::unique_ptr<TCFeCanc> cfeCanc_;
  TLoteCFeCollection loteCFe_;
  TLoteCFeCancCollection loteCFeCanc_;
  TRUViSATStatus status_;
  TRUViSATResposta resposta_;
  dfe::TZORiDudi* mail_ = nullptr;
  TRUViIntegrador* integrador_ = nullptr;
  TRUViSATExtratoClass* extrato_ = nullptr;
  bool inicializado_ = false;
  bool aguardando_ = false;
  int numeroSessao_ = 0;
  std::string respostaComando_;
  std::string comandoLog_;
  int errosSessaoCount_ = 0;
  int sessaoAVerificar_ = 0;
  std::string prefixoCFe_ = "CFe";
  std::mt19937 gerador_;
  std::unique_ptr<TRUViSATClass> driver_;  // declared last: destroyed first, releasing the library
};

// The log's view of a network document: the contents of codigo, senha and proxy_senha left
// out.
std::string OcultarSegredosRede(const std::string& xml);

}  // namespace sat
