#include "emission/enviar_dfe.h"

#include <exception>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/settings.h"
#include "emission/acoes_cfe.h"
#include "emission/acoes_nfce.h"
#include "emission/acoes_nfse.h"
#include "emission/envia_nfce.h"
#include "emission/registro_nota.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

// A field of an open dataset as text; "" when the dataset is closed, empty or lacks it.
std::string CampoEnviarDfe(const db::TDataSet& d, const char* nome) {
  if (!d.Active() || d.IsEmpty()) return "";
  const db::TField* f = d.FindField(nome);
  return f ? f->AsString() : "";
}

int TipoNotaAtual() {
  return rtl::StrToIntDef(rtl::Trim(CampoEnviarDfe(common::CADNFE().nota, "tipo")), 0);
}

int EmpresaNotaAtual() {
  return rtl::StrToIntDef(rtl::Trim(CampoEnviarDfe(common::CADNFE().nota, "empresa")), 0);
}

// The company's switch as the central data module holds it for the current company.
bool EmpresaUtilizaSat() {
  return rtl::Trim(CampoEnviarDfe(common::Cad().parametros_nota, "utiliza_sat")) == "S";
}

void Recusa(RespostaEnvioDFe& resposta) {
  resposta.retCod = kRetRecusada;
  resposta.retMsg = kAcaoNaoDisponivel;
}

// An action that answers nothing (print, mail, XML) refuses in the form's answer and in a
// box, so that the operator sees why nothing happened; the dialog then closes as usual.
void RecusaSemResposta(TForm_EnviarDFe& form) {
  Recusa(form.resposta);
  common::CaixaMensagem(kAcaoNaoDisponivel, form.Caption, ui::mtWarning);
}

}  // namespace

// --- The defaults of the complements -------------------------------------------------------

bool IComplementosEnviarDFe::MostraModal(TForm_EnviarDFe&) { return false; }
nfe::TRUViDFeDANFeReport* IComplementosEnviarDFe::RelatorioDANFCe(const TOpcoesDANFCe&) {
  return nullptr;
}
std::string IComplementosEnviarDFe::SelecionaArquivoXML(const std::string&) { return ""; }
void IComplementosEnviarDFe::EnviaNFSe(TForm_EnviarDFe&, RespostaEnvioDFe& r, bool, int) {
  Recusa(r);
}
void IComplementosEnviarDFe::CancelaNFSeAtual(TForm_EnviarDFe&, RespostaEnvioDFe& r, int) {
  Recusa(r);
}
void IComplementosEnviarDFe::ConsultaNFSeAtual(TForm_EnviarDFe&, RespostaEnvioDFe& r, int) {
  Recusa(r);
}
void IComplementosEnviarDFe::ImprimeNFSe(TForm_EnviarDFe& form) { RecusaSemResposta(form); }
void IComplementosEnviarDFe::EnviaEmailNFSe(TForm_EnviarDFe& form) { RecusaSemResposta(form); }
void IComplementosEnviarDFe::GeraXMLNFSe(TForm_EnviarDFe& form) { RecusaSemResposta(form); }
void IComplementosEnviarDFe::EnviaCFe(TForm_EnviarDFe&, bool, const std::string&,
                                      const std::string&, RespostaEnvioDFe& r, int) {
  Recusa(r);
}
void IComplementosEnviarDFe::CancelaCFe(TForm_EnviarDFe&, RespostaEnvioDFe& r) { Recusa(r); }
void IComplementosEnviarDFe::ConsultaStatusSAT(TForm_EnviarDFe&, RespostaEnvioDFe& r) {
  Recusa(r);
}
void IComplementosEnviarDFe::ImprimeExtratoCFe(TForm_EnviarDFe& form) {
  RecusaSemResposta(form);
}

// --- The form ---------------------------------------------------------------------------------

TForm_EnviarDFe::TForm_EnviarDFe(IComplementosEnviarDFe* complementos)
    : padrao_(complementos ? nullptr : std::make_unique<TComplementosNFSe>()),
      complementos_(complementos ? complementos : padrao_.get()),
      nfe_(std::make_unique<nfe::TRUViNFe>()) {
  PastaPrograma = rtl::ProgramPath();
  lblTitulo.SetCaption("Carregando informações.");
  Timer1.SetInterval(500);
  Timer1.SetEnabled(true);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.SetInterval(500);
  Timer2.SetEnabled(false);
  Timer2.OnTimer = [this] { Timer2Timer(); };

  nfe::TConfiguracoesNFe& c = nfe_->Configuracoes();
  c.Geral().SetValidarDigest(false);
  c.WebServices().SetQuebradeLinha("|");
  const std::string ca = common::Settings().ArquivoCASefaz();
  if (!ca.empty()) nfe_->SSL().SetArquivoCA(ca);
}

TForm_EnviarDFe::~TForm_EnviarDFe() {
  // The report belongs to the complements; the component must not keep a link to it.
  nfe_->SetDANFE(nullptr);
}

void TForm_EnviarDFe::Close() {
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  if (fechado_) return;
  fechado_ = true;
  if (OnClose) OnClose();
}

void TForm_EnviarDFe::FormKeyPress(char& key) {
  if (key == 27) Close();
}

void TForm_EnviarDFe::ShowModal() {
  if (complementos_->MostraModal(*this)) return;
  FormShow();
  Timer1Timer();
}

void TForm_EnviarDFe::FormShow() {
  PaginaAtiva = 0;
  if (acao == "imprimir")
    lblTitulo.SetCaption(ModeloNota == "NFSE" ? "IMPRIMINDO NFSe" : "IMPRIMINDO NFCe");
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  const int empresa = EmpresaNotaAtual();
  m.qparametros.Close();
  m.qparametros.ParamByName("empresa").SetAsInteger(empresa);
  m.qparametros.Open();
  m.qparametros_nota.Close();
  m.qparametros_nota.ParamByName("empresa").SetAsInteger(empresa);
  m.qparametros_nota.Open();
}

void TForm_EnviarDFe::MostraXMLResposta(const ui::TMemo& memo, std::string& navegador) {
  navegador.clear();
  const std::string arquivo = nfe_->Configuracoes().Arquivos().PathSalvar() + "temp.xml";
  memo.Lines().SaveToFile(arquivo);
  navegador = arquivo;
}

void TForm_EnviarDFe::Exibe(bool envio, bool fechaComSucesso, bool fechaEmContingencia) {
  if (resposta.retCod == kRetRecusada) Close();
  try {
    if (resposta.retCod != kRetSucesso) TituloEmVermelho = true;
    lblTitulo.SetCaption(resposta.retTitulo);
    lblMsg.SetCaption(resposta.retMsg);
    MemoDados.Clear();
    MemoDados.Add(resposta.retMsg);
    const std::string& retorno = nfe_->WebServices().Retorno().RetWS();
    const int tipo = TipoNotaAtual();
    if (!envio || tipo == tdNFe) {
      MemoResp.Clear();
      MemoResp.Add(retorno);
    } else if (tipo == tdNFSe) {
      MemoResp.Clear();
      MemoResp.Add(resposta.retMsg);
    }
    MostraXMLResposta(MemoResp, wbResposta);
  } catch (const rtl::Exception&) {
    // What the pages show is a convenience: a missing save folder leaves the title and
    // texts already set.
  }
  const bool sucesso = resposta.retCod == kRetSucesso;
  const bool contingencia =
      resposta.retCod == kRetServidorForaDoAr || resposta.retCod == kRetContingencia;
  if ((fechaComSucesso && sucesso) || (fechaEmContingencia && contingencia) ||
      (envio && enviardireto))
    Timer2.SetEnabled(true);
}

void TForm_EnviarDFe::Timer1Timer() {
  Timer1.SetEnabled(false);
  ui::IUserInterface& tela = ui::Ui();
  auto progresso = [&](const std::string& titulo) {
    lblTitulo.SetCaption(titulo);
    tela.ProcessMessages();
  };
  const int tipo = TipoNotaAtual();
  const int empresa = EmpresaNotaAtual();
  RespostaEnvioDFe& r = resposta;

  try {
    if (acao == "enviar") {
      progresso("Enviando a Nota Fiscal Eletrônica ....por favor aguarde...");
      if (tipo == tdNFCe) {
        if (EmpresaUtilizaSat()) {
          progresso("Enviando Cupom Fiscal Eletrônico ....por favor aguarde...");
          complementos_->EnviaCFe(*this, pedecpf, cpfcnpj, obsnota, r, empresa);
        } else {
          EnviaNFCe(*this, pedecpf, cpfcnpj, obsnota, r);
        }
      } else if (tipo == tdNFSe) {
        complementos_->EnviaNFSe(*this, r, imprimir, empresa);
      }
      Exibe(true, true, true);
    } else if (acao == "cancelar") {
      progresso("Enviando Cancelamento de Nota Fiscal Eletrônica, por favor aguarde...");
      if (tipo == tdNFCe) {
        CancelaNFCe(*this, r);
      } else if (tipo == tdCFeSAT) {
        progresso("Enviando Cancelamento do Cupom Fiscal Eletrônico, por favor aguarde...");
        complementos_->CancelaCFe(*this, r);
      } else if (tipo == tdNFSe) {
        complementos_->CancelaNFSeAtual(*this, r, empresa);
      }
      Exibe(false, true, false);
    } else if (acao == "consultar") {
      progresso("Enviando consulta...");
      if (EmpresaUtilizaSat()) {
        common::CaixaMensagem("Não existe consulta de Cupom Fiscal Eletrônico para equipamento SAT.",
                              Caption, ui::mtInformation);
        r.retCod = kRetRecusada;
      } else if (tipo == tdNFCe) {
        ConsultaNFCe(*this, r);
      } else if (tipo == tdNFSe) {
        complementos_->ConsultaNFSeAtual(*this, r, empresa);
      }
      Exibe(false, false, false);
    } else if (acao == "inutilizar") {
      progresso("Enviando Inutilização de Nota Fiscal Eletrônica, por favor aguarde...");
      if (tipo == tdNFCe)
        InutilizaNFCe(*this, xJust, r);
      else if (tipo == tdCFeSAT)
        progresso("Enviando Inutilização do Cupom Fiscal Eletrônico, por favor aguarde...");
      Exibe(false, true, false);
    } else if (acao == "statusservico") {
      progresso("CONSULTANDO STATUS DO SERVIÇO...");
      if (tipo == tdNFCe) {
        if (rtl::Trim(CampoEnviarDfe(common::CADNFE().qparametros_nota, "utiliza_sat")) == "S")
          complementos_->ConsultaStatusSAT(*this, r);
        else
          ConsultaStatusNFCe(*this, r);
      }
      Exibe(false, false, false);
    } else if (acao == "imprimir") {
      progresso("IMPRIMINDO NFCe");
      if (tipo == tdNFCe) {
        ImprimeNFCe(*this);
      } else if (tipo == tdCFeSAT) {
        progresso("IMPRIMINDO CFe");
        complementos_->ImprimeExtratoCFe(*this);
      } else if (tipo == tdNFSe) {
        progresso("IMPRIMINDO NFS-e");
        complementos_->ImprimeNFSe(*this);
      }
      Close();
    } else if (acao == "gerarXML") {
      if (ModeloNota == "NFCE")
        GeraXMLNFCe(*this, pedecpf, cpfcnpj, obsnota);
      else if (ModeloNota == "NFSE")
        complementos_->GeraXMLNFSe(*this);
    } else if (acao == "email") {
      if (tipo == tdNFSe) {
        progresso("Enviando NFS-e por e-mail, aguarde...");
        complementos_->EnviaEmailNFSe(*this);
      }
      Close();
    }
  } catch (const rtl::EAbort&) {
    // The routine has told the user already.
  } catch (const std::exception& e) {
    common::CaixaMensagem(e.what(), Caption, ui::mtError);
  }
}

}  // namespace emission
