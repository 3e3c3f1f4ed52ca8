// The service-note dialog's DANFSe print, stored-XML view and e-mail of XML and PDF.
#include <chrono>
#include <functional>
#include <thread>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/parametrizacao.h"
#include "common/settings.h"
#include "common/sql.h"
#include "emission/acoes_nfse.h"
#include "emission/servico/arquivos_servico_internal.h"
#include "emission/servico/enviar_nota_servico.h"
#include "fiscal/core/dfe_mail.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

using servico::NomeSeguro;
using servico::ReparaAmp;

std::string Campo(const db::TDataSet& d, const char* campo) {
  if (!d.Active() || d.IsEmpty()) return "";
  const db::TField* f = d.FindField(campo);
  return f ? f->AsString() : std::string();
}

int CodigoAtual() { return rtl::StrToIntDef(rtl::Trim(common::CADNFE()._cod_nota), 0); }

// The city alone of a "city/state" municipality name.
void CortaMunicipio(std::string& municipio) {
  const std::size_t p = municipio.find('/');
  if (p != std::string::npos) municipio.erase(p);
}

// The send dialog of the NFS-e component runs the action on the current note; `depois` sees
// the dialog once the action ran.
std::string EntregaAoEnvioDFe(IComplementosEnviarDFe* complementos, const std::string& acao,
                              bool exibir, const std::string& pastaPrograma = "",
                              const std::function<void(TForm_EnviarDFe&)>& depois = {}) {
  TForm_EnviarDFe dfe(complementos);
  if (!pastaPrograma.empty()) dfe.PastaPrograma = pastaPrograma;
  dfe.acao = acao;
  dfe.ModeloNota = "NFSE";
  if (exibir) {
    dfe.ShowModal();
  } else {
    dfe.FormShow();
    dfe.Timer1Timer();
  }
  if (depois) depois(dfe);
  return dfe.lblMsg.Caption().empty() ? dfe.resposta.retMsg : dfe.lblMsg.Caption();
}

}  // namespace

std::string IComplementosNotaServico::SelecionaArquivo(const std::string&, const std::string&,
                                                       const std::string&, const std::string&) {
  return "";
}
std::string IComplementosNotaServico::SelecionaPasta(const std::string&) { return ""; }
bool IComplementosNotaServico::MostraExportacao(TForm_EnviarNotaServico&) { return false; }
int IComplementosNotaServico::PesquisaCliente() { return 0; }

void TForm_EnviarNotaServico::Pausa(int ms) {
  if (Espera) {
    Espera(ms);
    return;
  }
  ui::Ui().ProcessMessages();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string TForm_EnviarNotaServico::PastaSalvar() const {
  return rtl::IncludeTrailingPathDelimiter(nfse_->Configuracoes().Arquivos().PathSalvar());
}

// --- XML of the national component --------------------------------------------------------

bool TForm_EnviarNotaServico::GeraXMLNFSeX(std::string& motivo) {
  common::CADNFE()._cod_nota = rtl::Trim(codigo);
  MemoResp.clear();
  motivo = EntregaAoEnvioDFe(ComplementosDFe, "gerarXML", false, pastaPrograma_,
                             [this](TForm_EnviarDFe& dfe) {
    auto* c = dynamic_cast<TComplementosNFSe*>(&dfe.Complementos());
    if (c == nullptr || dfe.resposta.retCod != kRetSucesso) return;
    nfse::TRUViNFSeX& x = c->NFSeX();
    if (x.NotasFiscais().Count() == 0) return;
    const std::string arquivo =
        rtl::IncludeTrailingPathDelimiter(x.Configuracoes().Arquivos().PathSalvar()) +
        x.NotasFiscais().Items(0).NFSe().InfID.ID + "-NFs.xml";
    if (rtl::FileExists(arquivo)) MemoResp = rtl::ReadFileBytes(arquivo);
  });
  return !MemoResp.empty();
}

// --- Print -----------------------------------------------------------------------------------

void TForm_EnviarNotaServico::ImprimirDANFSe() {
  common::TCADNFE& m = common::CADNFE();
  if (common::LeParametrizacao("NFSEX", _empresa) == "S") {
    m._cod_nota = rtl::Trim(codigo);
    EntregaAoEnvioDFe(ComplementosDFe, "imprimir", Exibido);
    return;
  }
  const std::string xml = common::ExecutaSQL("select nfe_xml from nota where codigo = :codigo", "C",
                                             {{"codigo", CodigoAtual()}});
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  notas.Clear();
  if (!xml.empty()) {
    notas.LoadFromString(xml);
    if (notas.Count() == 0) throw rtl::Exception("XML da nota não pôde ser lido.");
    nfse_legacy::TNFSe& n = notas.Items(0).NFSe();
    CortaMunicipio(n.PrestadorServico.Endereco.xMunicipio);
    CortaMunicipio(n.Tomador.Endereco.xMunicipio);
    if (uf_ == "MT") {
      const std::size_t p = n.OutrasInformacoes.find("NOTA CANCELADA");
      if (p != std::string::npos) n.OutrasInformacoes.erase(0, p);
    }
  } else {
    Avisar("A nota " + numero + " não possúi o arquivo XML necessário para impressão!");
    if (!complementos_->Pergunta("Para selecionar o XML de um arquivo click em sim, caso contrario "
                                 "será selecionado do banco de dados.",
                                 "Selecionar XML"))
      return;
    const std::string arquivo = complementos_->SelecionaArquivo(
        "Selecione a NFSe", "*-NFSe.xml",
        "Arquivos NFSe (*-NFSe.xml)|*-NFSe.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos "
        "(*.*)|*.*",
        PastaSalvar());
    if (!arquivo.empty()) notas.LoadFromFile(arquivo);
    if (notas.Count() == 0) {
      Avisar("Não foi selecionado nenhuma nota fiscal!");
      return;
    }
    nfse_legacy::NotaFiscal& nota = notas.Items(0);
    MemoResp += nota.XMLOriginal();
    nfse_legacy::TNFSe& n = nota.NFSe();
    CortaMunicipio(n.PrestadorServico.Endereco.xMunicipio);
    const std::string achada = common::ExecutaSQL(
        "select codigo from nota where tipo = 1 and nota = :rps and serie = :serie limit 1", "C",
        {{"rps", n.IdentificacaoRps.Numero}, {"serie", n.IdentificacaoRps.Serie}});
    if (achada.empty()) {
      Avisar("Problemas com a busca dos dados da nota!");
      return;
    }
  }
  ReparaAmp(notas.Items(0).NFSe());
  notas.Items(0).Imprimir();
}

// --- View ------------------------------------------------------------------------------------

void TForm_EnviarNotaServico::Button3Click() {
  try {
    const std::string xml = common::ExecutaSQL(
        "select nfe_xml from nota where codigo = :codigo", "C", {{"codigo", CodigoAtual()}});
    if (xml.empty()) {
      Avisar("Nota não possui xml.");
      return;
    }
    MemoResp = xml;
  } catch (const std::exception& e) {
    Avisar(std::string("Erro ao gerar o XML da Nota Fiscal Eletrônica. Erro:") + e.what());
  }
}

// --- E-mail ----------------------------------------------------------------------------------

bool TForm_EnviarNotaServico::CarregaNotaEmail(std::string& arquivoXml, std::string& arquivoPdf) {
  common::TCADNFE& m = common::CADNFE();
  const int codigoNota = CodigoAtual();
  const std::string xml = common::ExecutaSQL("select nfe_xml from nota where codigo = :codigo",
                                             "C", {{"codigo", codigoNota}});
  const std::string status = common::ExecutaSQL(
      "select status from nota where codigo = :codigo", "C", {{"codigo", codigoNota}});
  nfse_legacy::TNotasFiscais& notas = nfse_->NotasFiscais();
  const auto reconstroi = [&] {
    const bool montado = MontaRPS();
    // A note stopped at a wrong item total holds a partial RPS: never mailed.
    if (_abortado) {
      lerro = "E-mail não enviado: o total de um item da nota está incorreto.";
      return false;
    }
    return montado;
  };
  if (!xml.empty() && status != "C") {
    notas.Clear();
    notas.LoadFromString(xml);
    if (notas.Count() == 0) throw rtl::Exception("XML da nota não pôde ser lido.");
  } else if (!xml.empty()) {
    // A cancelled note goes with a freshly built RPS.
    if (!reconstroi()) return false;
  } else {
    if (!reconstroi()) {
      if (_abortado) return false;
      if (!complementos_->Pergunta("A nota não possui XML e não pôde ser gerada, caso deseje "
                                   "selecionar o XML de um arquivo click em sim.",
                                   "Selecionar XML"))
        return false;
      const std::string arquivo = complementos_->SelecionaArquivo(
          "Selecione a NFE", "*-nfe.XML",
          "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos "
          "(*.*)|*.*",
          PastaSalvar());
      if (arquivo.empty()) return false;
      notas.Clear();
      notas.LoadFromFile(arquivo);
      if (notas.Count() == 0) return false;
    }
    notas.Items(0).GravarXML(NomeSeguro(rtl::Trim(codigo)) + "-NFse.xml", PastaSalvar());
  }
  m.nota.Close();
  m.itens.Close();
  nfse_legacy::NotaFiscal& nota = notas.Items(0);
  std::string nome = NomeSeguro(nota.NFSe().Numero);
  if (nome.empty()) nome = NomeSeguro(rtl::Trim(codigo));
  nota.GravarXML(nome + "-NFse.xml", PastaSalvar());
  arquivoXml = nota.NomeArqRps();
  ReparaAmp(nota.NFSe());
  nota.ImprimirPDF();
  arquivoPdf = nfse_->DANFSE() ? nfse_->DANFSE()->ArquivoPDF() : std::string();
  if (arquivoPdf.empty() || !rtl::FileExists(arquivoPdf))
    throw rtl::Exception("O DANFSe da nota não foi gerado em PDF.");
  return true;
}

void TForm_EnviarNotaServico::btnenviaemailClick() {
  common::TCADNFE& m = common::CADNFE();
  painelemailVisivel = true;
  Label12 = "Enviando XML e PDF por email por favor aguarde...";
  lerro.clear();
  ui::Ui().ProcessMessages();
  struct TFim {
    TForm_EnviarNotaServico& f;
    ~TFim() {
      f.MemoResp = f.lerro;
      f.painelemailVisivel = false;
    }
  } fim{*this};
  try {
    if (common::LeParametrizacao("NFSEX", _empresa) == "S") {
      Label12 = "Enviando XML e PDF por email, aguarde...";
      m._cod_nota = rtl::Trim(codigo);
      lerro = EntregaAoEnvioDFe(ComplementosDFe, "email", false);
      Pausa(2000);
      return;
    }
    std::string arquivoXml, arquivoPdf;
    if (!CarregaNotaEmail(arquivoXml, arquivoPdf)) return;

    m.nota.Close();
    m.nota.Open();
    const std::string emailCliente = Campo(m.nota, "email");
    if (rtl::Trim(emailCliente).empty()) {
      lerro = "Atenção! O cliente não possui email em seu cadastro verifique!";
      Log(lerro);
      Pausa(1000);
      return;
    }
    const db::TQuery& parNota = m.qparametros_nota;
    dfe::TDFeMail mail;
    mail.Host = rtl::Trim(ZORiDudi1.Host);
    mail.Port = rtl::StrToIntDef(rtl::Trim(ZORiDudi1.Porta), 25);
    mail.Username = ZORiDudi1.Usuario;
    mail.Password = ZORiDudi1.Senha;
    mail.SetTLS = ZORiDudi1.TLS;
    mail.SetSSL = ZORiDudi1.SSL;
    mail.ReadingConfirmation = ZORiDudi1.ConfirmacaoLeitura;
    mail.CaFile = common::Settings().ArquivoCA();
    mail.AllowPlainAuth =
        rtl::UpperCase(rtl::Trim(common::Settings().ReadString("email", "auth_sem_tls", "N"))) == "S";
    mail.AddAddress(Campo(parNota, "email_contador"));
    mail.From = rtl::Trim(Campo(parNota, "usuario"));
    mail.FromName = Campo(m.qparametros, "razao");
    mail.AddAddress(mail.From);
    for (const std::string& d : rtl::SplitString(emailCliente, ";")) mail.AddAddress(d);
    mail.SetSubject(Campo(parNota, "assunto"));
    mail.SetBody(Campo(parNota, "mensagem") + "\r\n\r\nEm anexo segue o XML e o PDF da Nota Fiscal de Serviço.");
    mail.AddAttachment(arquivoPdf);
    mail.AddAttachment(arquivoXml);
    try {
      mail.Send();
    } catch (const std::exception& e) {
      Label12 = "Falha no envio do email! Erro: ";
      lerro = e.what();
      Log(Label12 + lerro);
      Pausa(1000);
      return;
    }
    Label12 = "Email enviado com sucesso!";
    lerro = "Destinatário: " + emailCliente;
    Log("E-mail da nota de serviço " + rtl::Trim(codigo) + " enviado. " + lerro);
    Pausa(300);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    Label12 = "Falha no envio do email! Erro: ";
    lerro = e.what();
    Log(Label12 + lerro);
  }
}

}  // namespace emission
