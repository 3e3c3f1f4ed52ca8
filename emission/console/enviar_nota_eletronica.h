// TForm_EnviarNotaEletronica: the NF-e emission console, without a toolkit. It works on the
// `nota` row whose code CADNFE._cod_nota holds (model 55; NFC-e actions that have their own
// routine go to the send dialog, enviar_dfe.h) and reports only through the rows it writes:
// send or emit in contingency, query by XML or key, repair the stored XML, void numbers,
// generate the XML of an unsent note, the service status, and after an authorisation the
// origin-database write-back and the delivery order. Its callers prepare the public fields
// between creation and ShowModal, as the invoice model and editor do.
//
// Each action is a method; a screen (app/qt) binds its widgets to the models below and calls
// them. One action runs at a time: a click, a key or the closing timer that arrives while
// one runs (the actions let pending window events run between their steps) waits and runs
// when it ends. Boxes go through platform/ui, so the console also runs headless and in tests.
//
// The output actions (printing, PDF and e-mail of notes, cancellation, correction letters,
// the accountant export, the manual screen) go through ISaidasNotaEletronica: the console's
// own are saidas_nfe.h's; what is still to come refuses with a "não disponível" text. Main thread only; one console at a
// time (it uses TCad and CADNFE).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "emission/console/configuracao_console.h"
#include "emission/enviar_dfe.h"
#include "emission/envia_nota_eletronica.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/controls.h"
#include "platform/ui/memo.h"
#include "platform/ui/timer.h"
#include "platform/ui/view_models.h"

namespace nfe {
class TRUViNFe;
}

namespace emission {

class TForm_EnviarNotaEletronica;

// An action of a later module: raises rtl::Exception with the action's "não disponível"
// text until that module fills it.
class ISaidasNotaEletronica {
public:
  virtual ~ISaidasNotaEletronica() = default;
  // Links the print component that suits the console's model and settings; the last step
  // of every configuration load. Without the module: nothing.
  virtual void LigaImpressao(TForm_EnviarNotaEletronica& form);
  // "Imprimir": prints the current note; after an automatic send it arms the closing timer
  // (form.Timer1) itself.
  virtual void Imprimir(TForm_EnviarNotaEletronica& form);
  virtual void GerarPDF(TForm_EnviarNotaEletronica& form);
  virtual void EnviarEmail(TForm_EnviarNotaEletronica& form);
  virtual void Cancelar(TForm_EnviarNotaEletronica& form, bool porChave);
  // "enviar", "consultar", "imprimir", "email".
  virtual void CartaCorrecao(TForm_EnviarNotaEletronica& form, const std::string& acao);
  // "Gerar" of the accountant export.
  virtual void ExportaContabilidade(TForm_EnviarNotaEletronica& form);
  virtual void Manual(TForm_EnviarNotaEletronica& form);
};

// The MDF-e component as the accountant export uses it; the MDF-e module fills it. Until
// then the export's "MDFe" choice says it is not available.
class IManifestosMDFe {
public:
  virtual ~IManifestosMDFe() = default;
  virtual void Clear() = 0;
  // Loads a manifest from its XML, its XML regenerated.
  virtual void LoadFromString(const std::string& xml) = 0;
  // Writes each loaded manifest to `arquivo` (nothing when none is loaded).
  virtual void GravarXML(const std::string& arquivo) = 0;
  // The PDF of the loaded manifests on the template `modelo` into `pastaPDF`.
  virtual void ImprimirPDF(const std::string& pastaPDF, const std::string& modelo) = 0;
};

// The text of an output action whose module is missing.
std::string TextoNaoDisponivel(const std::string& acao);

// The parts of the console that the screen supplies. The defaults are those of a process
// without a screen: no window (the console runs headless), no file or folder chosen.
class IComplementosConsole {
public:
  virtual ~IComplementosConsole() = default;
  // Runs the console as a modal window until it closes (FormShow before it is painted,
  // FormActivate when it first gets the focus, its widgets, Timer1) and returns true; false
  // when there is no screen.
  virtual bool MostraModal(TForm_EnviarNotaEletronica& form);
  // The NF-e XML file the operator chooses ("Arquivos NFE (*-nfe.XML)", ... titled
  // `titulo`, starting in `pastaInicial`); "" when none.
  virtual std::string SelecionaArquivoXML(const std::string& titulo,
                                          const std::string& pastaInicial);
  // The folder chooser, new folders allowed; false when cancelled.
  virtual bool SelecionaPasta(std::string& pasta);
  // In place of the Windows certificate picker: a PFX file; false when cancelled.
  virtual bool SelecionaCertificado(std::string& arquivo);
  // Handed to the NFC-e send dialog; null for its defaults.
  virtual IComplementosEnviarDFe* ComplementosDFe();
  // The MDF-e component of the accountant export (manifestos_mdfe.h); null for none.
  virtual IManifestosMDFe* Manifestos();
  // The output actions: the console's own (saidas_nfe.h) unless overridden.
  virtual ISaidasNotaEletronica& Saidas();

private:
  std::unique_ptr<ISaidasNotaEletronica> saidas_;
  std::unique_ptr<IManifestosMDFe> manifestos_;
};

// A push button: caption and whether it may be clicked. OnChange tells the view.
class TBotao {
public:
  explicit TBotao(std::string caption = {}) : caption_(std::move(caption)) {}
  TBotao(const TBotao&) = delete;
  TBotao& operator=(const TBotao&) = delete;
  const std::string& Caption() const { return caption_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  std::function<void()> OnChange;

private:
  std::string caption_;
  bool enabled_ = true;
};

class TForm_EnviarNotaEletronica {
public:
  // FormCreate: `complementos` may be null (the defaults); otherwise it must outlive the form.
  explicit TForm_EnviarNotaEletronica(IComplementosConsole* complementos = nullptr);
  ~TForm_EnviarNotaEletronica();
  TForm_EnviarNotaEletronica(const TForm_EnviarNotaEletronica&) = delete;
  TForm_EnviarNotaEletronica& operator=(const TForm_EnviarNotaEletronica&) = delete;

  // --- Prepared by the callers ---
  int Tag = 0;  // 2: opened on a note (send, query by XML, void and unsent XML allowed)
  int carta = 0;          // cartacorrecao.codigo when opened for a correction letter
  std::string AutoAcao;   // the letter's automatic action: "enviar", "consultar", "imprimir"
  std::string Correcao;   // the letter's text
  std::string _cpfcnpj, _obsnota;
  std::string numero_inicial, numero_final, justificativa;  // a voiding
  int movimento = 0;
  int modelo_nota = 0;  // 2 NF-e, 4 NFC-e, 0 a correction letter
  bool enviardireto = false;
  bool inutilizardireto = false;
  bool novatentativa = false;
  bool geradoemcontingencia = false;
  int tentativas_envio = 0;
  // The program's folder with a trailing '/': ERP.INI, "Schemas/NFe/", "NFe/", "Report/" and
  // "NFE/" are there. Default rtl::ProgramPath().
  std::string PastaPrograma;

  // --- The note's fields; the labels' captions get the row's values appended ---
  ui::TEdit codigo, numero, chave;
  ui::TLabel lserie, lnome, ldata, lvalor, lsituacao;
  bool LabelContingenciaVisivel = false;  // "Em contingência"

  // --- Buttons of the page "Envio" ---
  TBotao btnCriarEnviar{"Enviar"};
  TBotao btnConsultar{"Consulta por XML"};
  TBotao btnConsultarPorChave{"Consultar por chave"};
  TBotao btnCancNF{"Cancelamento NFe por XML"};
  TBotao btnCancNFPorChave{"Cancelamento NFe por chave"};
  TBotao btnAdicionarProtNFe{"Adicionar protocolo ao XML"};
  TBotao btnInutilizar{"Inutilizar NFe / NFCe"};
  TBotao btnGerarXMLNFe{"Gerar XML NFe (não enviada)"};
  TBotao btnGerarPDF{"Gerar PDF ( somente NFC-e)"};
  TBotao btnImprimir{"Imprimir"};
  TBotao btnEnviarEmailNFe{"Enviar XML/PDF por Email"};
  TBotao botao{"Mostrar XML gravada"};
  TBotao btnGerarXMLAnalise{"Gerar XML NFe (análise)"};
  TBotao btnEnviarCCe{"Enviar"};
  TBotao btnConsultarCCe{"Consultar"};
  TBotao btnImprimirCCe{"Imprimir"};
  TBotao btnEnviarEmailCCe{"Enviar por Email"};
  TBotao btnStatusServ{"Status Serviço"};
  TBotao btnGerarXMLContabilidade{"Gerar XML Contabilidade"};
  TBotao btnPortalSEFAZ{"Portal SEFAZ"};
  TBotao Button1{"Fechar"};
  bool ChaveHabilitada = true;   // the key field and its label "Chave"
  bool Panel3Habilitado = true;  // the upper button panel

  // --- Pages ---
  enum TPagina { pgEnvio = 0, pgConfiguracao = 1, pgContabilidade = 2 };
  int Pagevisual = pgEnvio;
  enum TPaginaResposta { prRespostas = 0, prLog = 1, prXMLResposta = 2 };
  int PageControl2 = prXMLResposta;
  int PaginaConfiguracao = 0;  // 0 "Certificado"
  std::function<void()> OnPaginas;  // after any page index changes

  // --- The sending panel ---
  ui::TPanelModel panelenviando;
  ui::TLabel Label13;  // the status line
  bool Label13EmVermelho = false;  // dark blue while working, red on failure
  ui::TLabel lerronota;  // the message area
  bool pperiodoVisivel = false;  // the accountant export panel

  // --- The accountant export tab (TabXMLContabilidade); its folder is cfg.diretorio ---
  struct TExportacaoContabil {
    rtl::TDateTime data1 = 0, data2 = 0;  // the period of emission, both days included
    int codNota = 0;  // a note number: from 1 every other filter is ignored
    int cliente = 0;  // participant; 0 all
    int empresa = 0;  // company; 0 all
    int RadioGroup1 = 0;  // "Tipo": 0 "Todas", 1 "Entradas", 2 "Saídas"
    bool RadioGroup1Habilitado = true;
    int proprioterceiro = 0;  // 0 "Todos", 1 "Proprio", 2 "Terceiro"
    // "Notas": 0 "Todas", 1 "NFe", 2 "M1", 3 "D1", 4 "CTRC", 5 "NFCe", 6 "CFe", 7 "MDFe"
    int RadioGroup2 = 0;
    // 0 "Todas ", 1 "Menos Canceladas", 2 "Somente Canceladas", 3 "Somente Denegadas",
    // 4 "Somente Inutilizadas"
    int situacao = 0;
    bool CheckBox1 = false;  // "Exportação para Questor": rebuilt from the rows
    bool CheckBox2 = false;  // "Exportar PDF notas"
    int radioespecificos = 0;  // "Arquivos específicos": 0 "Normal", 1 "Export EBS"
  } contab;
  std::function<void()> OnContabilidade;  // after the tab's values change

  // --- Answers ---
  ui::TMemo MemoResp;   // "Respostas": the last answer XML as text
  ui::TMemo MemoDados;  // "Log"
  std::string WBResposta;  // "XML Resposta": the file the XML view shows ("temp.xml")
  std::function<void()> OnXMLResposta;

  ui::TTimer Timer1;  // 1 s, disabled: its tick closes the console
  std::string Caption;

  // --- Configuration (configuracao_console.h) ---
  TConfiguracaoConsole cfg;
  // The company whose settings are loaded.
  int _empresa = 0;
  // The mail accounts (the passwords are secrets).
  TContaEmail ZORiDudi1;
  TContaSMTP IdSMTP;

  nfe::TRUViNFe& nfe() const { return *nfe_; }
  IComplementosConsole& Complementos() const { return *complementos_; }

  // --- Life cycle ---
  void FormShow();
  void FormActivate();
  // Closes the console: its datasets parametros and parametros_nota are closed; a close
  // asked while an action runs waits for its end.
  void Close();
  bool Fechado() const { return fechado_; }
  std::function<void()> OnClose;
  // The complements' window, else FormShow and FormActivate at once.
  void ShowModal();
  void Timer1Timer() { Close(); }

  // Keys: 27 Esc, 'A' with ctrl (select all of the memo that has the focus), 116 F5.
  void FormKeyDown(int tecla, bool ctrl);
  // A tab change of Pagevisual to `nova`; false when refused (the technical-user release
  // declined).
  bool PagevisualChanging(int nova);
  // Goes back to "Envio" without the guard ("Voltar" of the configuration page).
  void Voltar();

  // --- Actions of the page "Envio" ---
  void btnCriarEnviarClick();
  void btnConsultarClick();
  void btnConsultarPorChaveClick();
  void btnCancNFClick();
  void btnCancNFPorChaveClick();
  void btnAdicionarProtNFeClick();
  void btnInutilizarClick();
  void btnGerarXMLNFeClick();
  void btnGerarPDFClick();
  void btnImprimirClick();
  void btnEnviarEmailNFeClick();
  void botaoClick();
  void btnGerarXMLAnaliseClick();
  void btnEnviarCCeClick();
  void btnConsultarCCeClick();
  void btnImprimirCCeClick();
  void btnEnviarEmailCCeClick();
  void btnStatusServClick();
  // Shows the accountant export tab.
  void btnGerarXMLContabilidadeClick();
  // "Gerar": the export of the period.
  void Button4Click();
  // "Fechar" of the tab: its folder saved into ERP.INI, back to "Envio".
  void Button5Click();
  void radioespecificosClick();
  void btnPortalSEFAZClick();
  void Button1Click() { Close(); }
  void Button11Click();  // "Fechar" of the sending panel: hides it
  // "Localizar": the first NF-e whose number is the `numero` edit's becomes the current note
  // and fills the note's fields (none: the code is emptied).
  void Button2Click();
  void ManualdoSistema1Click();

  // --- The configuration tab (configuracao_console.cpp) ---
  void LerConfiguracao();
  void GravarConfiguracao();
  void btnSalvarConfigClick();
  // The folder chooser for one path edit of the tab.
  void SelecionarPasta(std::string& caminho);
  void sbtnGetCertClick();
  void TabSheet4Show();
  void Button17Click();

  // The public resend of a note held in contingency, without the console shown; `erro` is
  // empty on success.
  void enviaNotadeContigencia(std::string& erro);

  // Saves `memo` as "temp.xml" in the component's PathSalvar and points the XML view at it;
  // never raises.
  void MostrarXMLResposta(const ui::TMemo& memo, std::string& navegador);

  // The last query by XML or by key succeeded.
  bool consultaok = false;

  // --- Used by the action units ---
  // 0 not yet known, 1 nota.base_origem exists, 2 it does not.
  int _existe_base_origem = 0;
  void SincronizarBaseOrigem(int codigoNota);
  void DisparaPedidoEntrega(int pedido);

  // Runs `acao` now, or after the running one ends.
  void Executa(std::function<void()> acao);
  bool Ocupado() const { return ocupado_; }

private:
  friend struct TAcoesConsole;
  friend class TSaidasNotaEletronica;

  void AtualizaBotoes();
  void MostraPainel(const std::string& status);
  // The message area gets `mensagem` and the status line turns red, keeping its text or
  // taking `status`.
  void Falha(const std::string& mensagem);
  void Falha(const std::string& mensagem, const std::string& status);
  void MostraPagina(int pagina);
  void NaoDisponivel(const std::function<void()>& acao);
  void Fecha();

  // The action bodies (envia_nfe.cpp, consultas_nfe.cpp).
  void Envia();
  void ConsultaPorXML();
  bool ConsultaPorChave();
  void AdicionaProtocolo();
  void MostraXMLGravado();
  void GeraXMLAnalise();
  void GeraXMLNaoEnviada();
  void StatusServico();
  void Inutiliza();
  void AcaoNFCe(const std::string& acao);

  bool passou_ = false;
  bool tentou_ = false;
  bool contingencia_ = false;
  bool cartaook_ = false;
  bool ocupado_ = false;
  bool fecharPendente_ = false;
  bool fechado_ = false;
  std::deque<std::function<void()>> pendentes_;
  std::unique_ptr<IComplementosConsole> padrao_;
  IComplementosConsole* complementos_;
  std::unique_ptr<nfe::TRUViNFe> nfe_;
};

// The console behind the invoice send dispatch (envia_nota_eletronica.h): a console
// prepared as the invoice model's send operation prepares it, shown modally and released.
class TConsoleNotaEletronica : public IConsoleNotaEletronica {
public:
  // `complementos` may be null; otherwise it must outlive this object.
  explicit TConsoleNotaEletronica(IComplementosConsole* complementos = nullptr,
                                  std::string pastaPrograma = {})
      : complementos_(complementos), pastaPrograma_(std::move(pastaPrograma)) {}
  void Abre(int movimento, int modelo_nota, const std::string& codigo, bool enviardireto,
            const std::string& cpfcnpj, const std::string& obsnota) override;

private:
  IComplementosConsole* complementos_;
  std::string pastaPrograma_;
};

}  // namespace emission
