#include "emission/console/enviar_nota_eletronica.h"

#include <memory>

#include <exception>
#include <utility>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/settings.h"
#include "emission/console/manifestos_mdfe.h"
#include "emission/console/saidas_nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

// --- The later modules' defaults ------------------------------------------------------------

std::string TextoNaoDisponivel(const std::string& acao) {
  return acao + " não disponível: o módulo de impressão e e-mail da NF-e ainda não foi "
                "instalado.";
}

void ISaidasNotaEletronica::Imprimir(TForm_EnviarNotaEletronica&) {
  throw rtl::Exception(TextoNaoDisponivel("Impressão da NF-e"));
}
void ISaidasNotaEletronica::GerarPDF(TForm_EnviarNotaEletronica&) {
  throw rtl::Exception(TextoNaoDisponivel("Geração do PDF"));
}
void ISaidasNotaEletronica::EnviarEmail(TForm_EnviarNotaEletronica&) {
  throw rtl::Exception(TextoNaoDisponivel("Envio do XML/PDF por e-mail"));
}
void ISaidasNotaEletronica::Cancelar(TForm_EnviarNotaEletronica&, bool) {
  throw rtl::Exception(TextoNaoDisponivel("Cancelamento da NF-e"));
}
void ISaidasNotaEletronica::CartaCorrecao(TForm_EnviarNotaEletronica&, const std::string&) {
  throw rtl::Exception(TextoNaoDisponivel("Carta de correção"));
}
void ISaidasNotaEletronica::ExportaContabilidade(TForm_EnviarNotaEletronica&) {
  throw rtl::Exception(TextoNaoDisponivel("Exportação para a contabilidade"));
}
void ISaidasNotaEletronica::Manual(TForm_EnviarNotaEletronica&) {
  throw rtl::Exception(TextoNaoDisponivel("Manual do sistema"));
}

bool IComplementosConsole::MostraModal(TForm_EnviarNotaEletronica&) { return false; }
std::string IComplementosConsole::SelecionaArquivoXML(const std::string&, const std::string&) {
  return {};
}
bool IComplementosConsole::SelecionaPasta(std::string&) { return false; }
bool IComplementosConsole::SelecionaCertificado(std::string&) { return false; }
IComplementosEnviarDFe* IComplementosConsole::ComplementosDFe() { return nullptr; }
IManifestosMDFe* IComplementosConsole::Manifestos() {
  if (!manifestos_) manifestos_ = NovosManifestosMDFe();
  return manifestos_.get();
}
void ISaidasNotaEletronica::LigaImpressao(TForm_EnviarNotaEletronica&) {}

ISaidasNotaEletronica& IComplementosConsole::Saidas() {
  if (!saidas_) saidas_ = std::make_unique<TSaidasNotaEletronica>();
  return *saidas_;
}

void TBotao::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  if (OnChange) OnChange();
}

// --- The form -------------------------------------------------------------------------------

TForm_EnviarNotaEletronica::TForm_EnviarNotaEletronica(IComplementosConsole* complementos)
    : padrao_(complementos ? nullptr : std::make_unique<IComplementosConsole>()),
      complementos_(complementos ? complementos : padrao_.get()),
      nfe_(std::make_unique<nfe::TRUViNFe>()) {
  PastaPrograma = rtl::ProgramPath();
  codigo.SetText("0");
  lserie.SetCaption("Série: ");
  lnome.SetCaption("Nome:");
  ldata.SetCaption("Data:");
  lvalor.SetCaption("Valor:");
  lsituacao.SetCaption("Situação:");
  Label13.SetCaption("Enviando a Nota Fiscal Eletrônica ....por favor aguarde...");
  panelenviando.Visible = false;
  panelenviando.Width = 600;
  panelenviando.Height = 220;
  Timer1.SetInterval(1000);
  Timer1.SetEnabled(false);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Caption = "@ Enviar Nota Fiscal Eletronica << NF-e >>";

  nfe::TConfiguracoesNFe& c = nfe_->Configuracoes();
  c.Geral().SetValidarDigest(false);
  c.WebServices().SetQuebradeLinha("|");
  const std::string ca = common::Settings().ArquivoCASefaz();
  if (!ca.empty()) nfe_->SSL().SetArquivoCA(ca);
  // The component's transmit errors are the send's to interpret: the handler does nothing.
  nfe_->SetOnTransmitError(
      [](int, int, const std::string&, const std::string&, const std::string&, bool&, bool&) {});
}

TForm_EnviarNotaEletronica::~TForm_EnviarNotaEletronica() = default;

void TForm_EnviarNotaEletronica::MostraPagina(int pagina) {
  Pagevisual = pagina;
  if (OnPaginas) OnPaginas();
}

void TForm_EnviarNotaEletronica::AtualizaBotoes() {
  if (Tag != 2) {
    btnCriarEnviar.SetEnabled(false);
    btnConsultar.SetEnabled(false);
    btnInutilizar.SetEnabled(false);
    btnGerarXMLNFe.SetEnabled(false);
  }
  TBotao* const letra[] = {&btnEnviarCCe, &btnConsultarCCe, &btnImprimirCCe, &btnEnviarEmailCCe};
  if (carta < 1) {
    if (modelo_nota == 2) {
      for (TBotao* b : letra) b->SetEnabled(false);
      btnAdicionarProtNFe.SetEnabled(false);
      btnGerarPDF.SetEnabled(false);
    } else if (modelo_nota == 4) {
      for (TBotao* b : letra) b->SetEnabled(false);
      btnGerarXMLAnalise.SetEnabled(false);
      btnAdicionarProtNFe.SetEnabled(false);
      btnGerarPDF.SetEnabled(true);
    }
    return;
  }
  for (TBotao* b : {&btnCancNF, &btnCancNFPorChave, &btnConsultar, &btnConsultarPorChave,
                    &btnCriarEnviar, &btnInutilizar, &btnGerarXMLNFe, &btnGerarPDF,
                    &btnImprimir, &botao, &btnEnviarEmailNFe, &btnGerarXMLAnalise,
                    &btnGerarXMLContabilidade, &btnAdicionarProtNFe})
    b->SetEnabled(false);
  ChaveHabilitada = false;
}

void TForm_EnviarNotaEletronica::FormShow() {
  LerConfiguracao();
  Pagevisual = pgEnvio;
  PaginaConfiguracao = 0;
  PageControl2 = prXMLResposta;
  if (OnPaginas) OnPaginas();
  LabelContingenciaVisivel = geradoemcontingencia;
  AtualizaBotoes();
  // The letter's automatic action runs while the console is shown, before it is activated.
  if (AutoAcao == "enviar")
    btnEnviarCCeClick();
  else if (AutoAcao == "consultar")
    btnConsultarCCeClick();
  else if (AutoAcao == "imprimir")
    btnImprimirCCeClick();
}

void TForm_EnviarNotaEletronica::FormActivate() {
  if (passou_) return;
  if (enviardireto) {
    passou_ = true;
    ui::Ui().ProcessMessages();
    btnCriarEnviarClick();
    ui::Ui().ProcessMessages();
  } else if (inutilizardireto) {
    passou_ = true;
    Panel3Habilitado = false;
    ui::Ui().ProcessMessages();
    btnInutilizarClick();
    ui::Ui().ProcessMessages();
  }
}

void TForm_EnviarNotaEletronica::ShowModal() {
  if (complementos_->MostraModal(*this)) return;
  FormShow();
  FormActivate();
}

void TForm_EnviarNotaEletronica::Fecha() {
  Timer1.SetEnabled(false);
  if (fechado_) return;
  fechado_ = true;
  common::TCADNFE& m = common::CADNFE();
  m.qparametros_nota.Close();
  m.qparametros.Close();
  if (OnClose) OnClose();
}

void TForm_EnviarNotaEletronica::Close() {
  if (ocupado_) {
    fecharPendente_ = true;
    return;
  }
  Fecha();
}

void TForm_EnviarNotaEletronica::Executa(std::function<void()> acao) {
  if (fechado_) return;
  if (ocupado_) {
    pendentes_.push_back(std::move(acao));
    return;
  }
  ocupado_ = true;
  struct TLibera {
    TForm_EnviarNotaEletronica& f;
    ~TLibera() { f.ocupado_ = false; }
  };
  for (;;) {
    {
      const TLibera libera{*this};
      ocupado_ = true;
      try {
        acao();
      } catch (const rtl::EAbort&) {
        // The routine has told the user already.
      } catch (const std::exception& e) {
        // What the action did not handle reaches the operator as the application's error
        // box would show it; the console stays open.
        common::MensagemFalha(e.what());
      }
    }
    if (fecharPendente_) {
      fecharPendente_ = false;
      pendentes_.clear();
      Fecha();
      return;
    }
    if (pendentes_.empty() || fechado_) return;
    acao = std::move(pendentes_.front());
    pendentes_.pop_front();
  }
}

void TForm_EnviarNotaEletronica::MostraPainel(const std::string& status) {
  common::CentralizaPainel(800, 600, panelenviando, true);
  lerronota.SetCaption("");
  Label13EmVermelho = false;
  Label13.SetCaption(status);
  ui::Ui().ProcessMessages();
}

void TForm_EnviarNotaEletronica::Falha(const std::string& mensagem) {
  lerronota.SetCaption(mensagem);
  Label13EmVermelho = true;
  if (Label13.OnChange) Label13.OnChange();  // the colour changed, the caption may not have
}

void TForm_EnviarNotaEletronica::Falha(const std::string& mensagem, const std::string& status) {
  lerronota.SetCaption(mensagem);
  Label13EmVermelho = true;
  Label13.SetCaption(status);
  if (Label13.OnChange) Label13.OnChange();
}

void TForm_EnviarNotaEletronica::MostrarXMLResposta(const ui::TMemo& memo,
                                                    std::string& navegador) {
  try {
    navegador.clear();
    const std::string arquivo = nfe_->Configuracoes().Arquivos().PathSalvar() + "temp.xml";
    memo.Lines().SaveToFile(arquivo);
    navegador = arquivo;
    if (OnXMLResposta) OnXMLResposta();
  } catch (const std::exception&) {
    // The answer view is a convenience: the memo keeps the answer.
  }
}

void TForm_EnviarNotaEletronica::FormKeyDown(int tecla, bool ctrl) {
  if (ctrl && (tecla == 'A' || tecla == 'a')) return;  // the memo selects its text itself
  if (tecla == 116) return;  // F5: the look-ups of the accountant page, not installed
  if (tecla != 27) return;
  if (Pagevisual == pgConfiguracao) {
    MostraPagina(pgEnvio);
  } else if (panelenviando.Visible) {
    Button11Click();
  } else if (pperiodoVisivel) {
    pperiodoVisivel = false;
    if (OnPaginas) OnPaginas();
  } else {
    Close();
  }
}

bool TForm_EnviarNotaEletronica::PagevisualChanging(int nova) {
  // The release is asked before the configuration shows, and only of a user who is not a
  // technical one.
  if (nova == Pagevisual) return true;
  if (nova == pgConfiguracao && common::Cad()._usuario_tecnico == "N" &&
      !common::LiberaUsuarioTecnico())
    return false;
  MostraPagina(nova);
  return true;
}

void TForm_EnviarNotaEletronica::Voltar() { MostraPagina(pgEnvio); }

void TForm_EnviarNotaEletronica::Button2Click() {
  common::TCADNFE& m = common::CADNFE();
  db::TQuery q(&common::Cad().erp);
  q.SQL().SetText("select codigo from nota where nota = :numero and tipo = 2 order by codigo limit 1");
  q.ParamByName("numero").SetAsString(rtl::Trim(numero.Text()));
  q.Open();
  const std::string achado = q.IsEmpty() ? "" : q.FieldByName("codigo").AsString();
  m._cod_nota = achado;
  codigo.SetText(achado);
  m.nota.Close();
  if (achado.empty()) return;
  m.nota.Open();
  if (m.nota.IsEmpty()) return;
  const auto campo = [&m](const char* c) { return m.nota.FieldByName(c).AsString(); };
  chave.SetText(campo("chave_nfe"));
  lserie.SetCaption("Série: " + campo("serie"));
  lnome.SetCaption("Nome: " + campo("razao"));
  lsituacao.SetCaption("Situação: " + campo("situacao"));
  ldata.SetCaption("Data: " + rtl::DateToStr(m.nota.FieldByName("dataemissao").AsDateTime()));
  lvalor.SetCaption("Valor: " + rtl::FormatFloat("#,##0.00", m.nota.FieldByName("total").AsFloat()));
}

void TForm_EnviarNotaEletronica::Button11Click() {
  panelenviando.Visible = false;
  panelenviando.Changed();
}

void TForm_EnviarNotaEletronica::NaoDisponivel(const std::function<void()>& acao) {
  Executa([this, acao] {
    try {
      acao();
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception& e) {
      // A later module refuses: the operator is told why nothing happened.
      common::MensagemAlerta(e.what());
    }
  });
}

void TForm_EnviarNotaEletronica::btnCancNFClick() {
  NaoDisponivel([this] { complementos_->Saidas().Cancelar(*this, false); });
}
void TForm_EnviarNotaEletronica::btnCancNFPorChaveClick() {
  NaoDisponivel([this] { complementos_->Saidas().Cancelar(*this, true); });
}
void TForm_EnviarNotaEletronica::btnGerarPDFClick() {
  NaoDisponivel([this] { complementos_->Saidas().GerarPDF(*this); });
}
void TForm_EnviarNotaEletronica::btnImprimirClick() {
  NaoDisponivel([this] { complementos_->Saidas().Imprimir(*this); });
}
void TForm_EnviarNotaEletronica::btnEnviarEmailNFeClick() {
  NaoDisponivel([this] { complementos_->Saidas().EnviarEmail(*this); });
}
void TForm_EnviarNotaEletronica::btnEnviarCCeClick() {
  NaoDisponivel([this] { complementos_->Saidas().CartaCorrecao(*this, "enviar"); });
}
void TForm_EnviarNotaEletronica::btnConsultarCCeClick() {
  NaoDisponivel([this] { complementos_->Saidas().CartaCorrecao(*this, "consultar"); });
}
void TForm_EnviarNotaEletronica::btnImprimirCCeClick() {
  NaoDisponivel([this] { complementos_->Saidas().CartaCorrecao(*this, "imprimir"); });
}
void TForm_EnviarNotaEletronica::btnEnviarEmailCCeClick() {
  NaoDisponivel([this] { complementos_->Saidas().CartaCorrecao(*this, "email"); });
}
void TForm_EnviarNotaEletronica::btnGerarXMLContabilidadeClick() {
  pperiodoVisivel = true;
  MostraPagina(pgContabilidade);
}
void TForm_EnviarNotaEletronica::Button4Click() {
  NaoDisponivel([this] { complementos_->Saidas().ExportaContabilidade(*this); });
}
void TForm_EnviarNotaEletronica::Button5Click() {
  try {
    rtl::TMemIniFile ini(PastaPrograma + "ERP.INI");
    ini.WriteString("Geral", "DiretorioXMLContador", cfg.diretorio);
    ini.UpdateFile();
  } catch (const rtl::Exception& e) {
    common::MensagemFalha(std::string("Não foi possível gravar a pasta da contabilidade: ") + e.what());
  }
  pperiodoVisivel = false;
  MostraPagina(pgEnvio);
}
void TForm_EnviarNotaEletronica::radioespecificosClick() {
  // The EBS file takes the outgoing notes only.
  contab.RadioGroup1 = contab.radioespecificos == 1 ? 2 : 0;
  contab.RadioGroup1Habilitado = contab.radioespecificos != 1;
  if (OnContabilidade) OnContabilidade();
}
void TForm_EnviarNotaEletronica::ManualdoSistema1Click() {
  NaoDisponivel([this] { complementos_->Saidas().Manual(*this); });
}

void TForm_EnviarNotaEletronica::btnPortalSEFAZClick() {
  const std::string endereco = common::Settings().ReadString(
      "console_nfe", "portal_sefaz", "https://www.nfe.fazenda.gov.br/portal/disponibilidade.aspx");
  if (ui::Ui().OpenDocument(endereco) <= 32)
    common::MensagemFalha("Não foi possível abrir o endereço " + endereco + ".");
}

void TForm_EnviarNotaEletronica::btnCriarEnviarClick() { Executa([this] { Envia(); }); }
void TForm_EnviarNotaEletronica::btnConsultarClick() { Executa([this] { ConsultaPorXML(); }); }
void TForm_EnviarNotaEletronica::btnConsultarPorChaveClick() {
  Executa([this] { ConsultaPorChave(); });
}
void TForm_EnviarNotaEletronica::btnAdicionarProtNFeClick() {
  Executa([this] { AdicionaProtocolo(); });
}
void TForm_EnviarNotaEletronica::btnInutilizarClick() { Executa([this] { Inutiliza(); }); }
void TForm_EnviarNotaEletronica::btnGerarXMLNFeClick() {
  Executa([this] { GeraXMLNaoEnviada(); });
}
void TForm_EnviarNotaEletronica::botaoClick() { Executa([this] { MostraXMLGravado(); }); }
void TForm_EnviarNotaEletronica::btnGerarXMLAnaliseClick() {
  Executa([this] { GeraXMLAnalise(); });
}
void TForm_EnviarNotaEletronica::btnStatusServClick() { Executa([this] { StatusServico(); }); }

// --- The console behind the send dispatch ---------------------------------------------------

void TConsoleNotaEletronica::Abre(int movimento, int modelo_nota, const std::string& codigo,
                                  bool enviardireto, const std::string& cpfcnpj,
                                  const std::string& obsnota) {
  common::CADNFE()._cod_nota = codigo;
  TForm_EnviarNotaEletronica form(complementos_);
  if (!pastaPrograma_.empty()) form.PastaPrograma = pastaPrograma_;
  form.Tag = 2;
  form.enviardireto = enviardireto;
  form.modelo_nota = modelo_nota;
  form._cpfcnpj = cpfcnpj;
  form._obsnota = obsnota;
  form.movimento = movimento;
  form.codigo.SetText(codigo);
  form.ShowModal();
}

}  // namespace emission
