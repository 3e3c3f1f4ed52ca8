// The console's print components, printing, the NFC-e PDF and the e-mail of a note.
#include "emission/console/saidas_nfe.h"

#include <chrono>
#include <exception>
#include <thread>
#include <string>
#include <vector>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/settings.h"
#include "emission/configura_nfe.h"
#include "emission/console/console_internal.h"
#include "emission/console/saidas_internal.h"
#include "fiscal/core/dfe_mail.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/query.h"
#include "platform/posprinter/pos_printer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"
#include "printing/banded/danfce_fortes.h"
#include "printing/banded/danfce_fortes_a4.h"
#include "printing/banded/danfe_rl.h"
#include "printing/escpos/danfe_escpos.h"
#include "printing/templates/danfe_fr.h"

namespace emission {

using nfce::TLinhaNota;

struct TSaidasNotaEletronica::Impl {
  posprinter::TRUViPosPrinter impressora;
};

TSaidasNotaEletronica::TSaidasNotaEletronica()
    : danfe_(std::make_unique<printing::TRUViNFeDANFEFR>()),
      eventos_(std::make_unique<printing::TRUViNFeDANFeRL>()),
      escpos_(std::make_unique<printing::TRUViNFeDANFeESCPOS>()),
      bobina_(std::make_unique<printing::TRUViNFeDANFCeFortes>()),
      a4_(std::make_unique<printing::TRUViNFeDANFCeFortesA4>()),
      mail_(std::make_unique<dfe::TDFeMail>()),
      impl_(std::make_unique<Impl>()) {
  escpos_->SetPosPrinter(&impl_->impressora);
}

TSaidasNotaEletronica::~TSaidasNotaEletronica() = default;

printing::TRUViDFeDANFeReport& TSaidasNotaEletronica::ComponenteNFCe(int danfce) {
  if (danfce == 1) return *bobina_;
  if (danfce == 2) return *a4_;
  return *escpos_;
}

namespace saidas {

std::string Parametro(const db::TQuery& q, const std::string& coluna) {
  if (!q.Active() || q.IsEmpty() || q.FindField(coluna) == nullptr) return "";
  return q.FieldByName(coluna).AsString();
}

bool MargemRodape(const std::string& texto, double& margem) {
  std::string t = rtl::Trim(texto);
  for (char& c : t)
    if (c == ',') c = '.';
  return rtl::TryStrToFloat(t, margem, rtl::TFormatSettings::Invariant());
}

double MargemConfigurada(TForm_EnviarNotaEletronica& f) {
  double margem = 0.8;
  if (MargemRodape(f.cfg.margemrodape, margem)) return margem;
  common::MensagemAlerta("A margem do rodapé (\"" + f.cfg.margemrodape +
                         "\") não é um número: foi usada a margem 0,8.");
  f.cfg.margemrodape = "0,8";
  return 0.8;
}

std::vector<std::string> Destinatarios(const std::string& lista) {
  std::vector<std::string> r;
  if (lista.find(';') == std::string::npos) {
    if (!rtl::Trim(lista).empty()) r.push_back(rtl::Trim(lista));
    return r;
  }
  size_t inicio = 0;
  while (inicio <= lista.size()) {
    const size_t fim = lista.find(';', inicio);
    const std::string parte =
        rtl::Trim(lista.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (!parte.empty()) r.push_back(parte);
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return r;
}

void PreparaMensagem(TForm_EnviarNotaEletronica& f, dfe::TDFeMail& mail, bool comTransportador) {
  const common::TCADNFE& m = common::CADNFE();
  // Each message starts empty: a refused one left its parts behind.
  mail.Clear();
  mail.ClearAttachments();
  mail.Host = rtl::Trim(f.ZORiDudi1.Host);
  mail.Port = rtl::StrToIntDef(rtl::Trim(f.ZORiDudi1.Porta), 25);
  mail.Username = f.ZORiDudi1.Usuario;
  mail.Password = f.ZORiDudi1.Senha;
  mail.SetTLS = f.ZORiDudi1.TLS;
  mail.SetSSL = f.ZORiDudi1.SSL;
  mail.ReadingConfirmation = f.ZORiDudi1.ConfirmacaoLeitura;
  mail.AllowPlainAuth =
      rtl::UpperCase(rtl::Trim(common::Settings().ReadString("email", "auth_sem_tls", "N"))) == "S";
  mail.IsHTML = false;
  mail.From = rtl::Trim(Parametro(m.qparametros_nota, "usuario"));
  mail.FromName = Parametro(m.qparametros, "razao");
  mail.AddAddress(mail.From);
  if (comTransportador) {
    const std::string transp = rtl::Trim(Parametro(m.nota, "email_transp"));
    if (!transp.empty()) mail.AddAddress(transp);
  }
  const std::string contador = rtl::Trim(Parametro(m.qparametros_nota, "email_contador"));
  if (!contador.empty()) mail.AddAddress(contador);
  for (const std::string& d : Destinatarios(Parametro(m.nota, "email"))) mail.AddAddress(d);
}

void Espera(int ms) {
  ui::Ui().ProcessMessages();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool CarregaDaLinha(TForm_EnviarNotaEletronica& f, const TLinhaNota& linha) {
  std::string motivo;
  if (!nfce::CarregaUmaNota(f.nfe(), linha.xml, motivo))
    throw rtl::Exception(nfce::TextoXMLInvalido(linha, motivo));
  return true;
}

bool CarregaArquivo(TForm_EnviarNotaEletronica& f) {
  const std::string arquivo = f.Complementos().SelecionaArquivoXML(
      "Selecione a NFE", f.nfe().Configuracoes().Arquivos().PathSalvar());
  if (arquivo.empty()) return f.nfe().NotasFiscais().Count() > 0;
  f.nfe().NotasFiscais().Clear();
  f.nfe().NotasFiscais().LoadFromFile(arquivo);
  return f.nfe().NotasFiscais().Count() > 0;
}

bool Reconstroi(TForm_EnviarNotaEletronica& f) {
  if (!GeraNFeExistente(f.nfe(), console::Opcoes(f))) return false;
  f.nfe().NotasFiscais().GerarNFe();
  return true;
}

}  // namespace saidas

using namespace saidas;

// --- The print set-up ----------------------------------------------------------------------

void TSaidasNotaEletronica::LigaImpressao(TForm_EnviarNotaEletronica& f) {
  const common::TCADNFE& m = common::CADNFE();
  const std::string report = f.PastaPrograma + "Report/";
  impl_->impressora.EspacoEntreLinhas = f.cfg.seEspLinhas;
  impl_->impressora.LinhasEntreCupons = f.cfg.seLinhasPular;
  danfe_->FastFileEvento() = report + "EVENTOS.fr3";
  const std::string logo = Parametro(m.qparametros, "logo2");
  const auto casas = [](printing::TRUViDFeDANFeReport& r) {
    r.CasasDecimais().SetvUnCom(common::Cad()._qtde_casas_valor);
    r.CasasDecimais().SetqCom(common::Cad()._qtde_casas);
  };
  printing::TRUViDFeDANFeReport* ligado = nullptr;
  if (f.modelo_nota == 2) {
    const auto tipo = static_cast<dfe::TRUViTipoImpressao>(f.cfg.cbDanfe < 0 ? 0 : f.cfg.cbDanfe);
    danfe_->SetTipoDANFE(tipo);
    if (tipo == dfe::tiRetrato) danfe_->FastFile() = report + "DANFeRetrato.fr3";
    else if (tipo == dfe::tiPaisagem) danfe_->FastFile() = report + "DANFePaisagem.fr3";
    else if (tipo == dfe::tiSimplificado) danfe_->FastFile() = report + "DANFeSimplificado.fr3";
    danfe_->ExpandeLogoMarca = f.cfg.logoexpandida;
    danfe_->MargemInferior = MargemConfigurada(f);
    danfe_->ImprimeValor = nfe::iuComercial;
    casas(*danfe_);
    danfe_->Logo = logo;
    ligado = danfe_.get();
  } else if (f.modelo_nota == 4) {
    ligado = &ComponenteNFCe(f.cfg.cbDanfce);
    ligado->SetTipoDANFE(dfe::tiNFCe);
  } else {
    eventos_->Logo = logo;
    casas(*eventos_);
    ligado = eventos_.get();
  }
  f.nfe().SetDANFE(ligado);
  ligado->Email = Parametro(m.qparametros, "email");
  ligado->Usuario = Parametro(m.qparametros, "fantasia");
  ligado->Sistema = kSistemaImpresso;
  ligado->Site = common::Settings().SiteFabricante();
  ligado->SetPathPDF(f.PastaPrograma + "NFE/");
}

namespace {

// The A4 template for the NFC-e PDF; the configured NFC-e component is linked again when
// the object goes, also after a failure.
class TNFCeA4 {
public:
  TNFCeA4(TSaidasNotaEletronica& s, TForm_EnviarNotaEletronica& f, bool ativo)
      : s_(s), f_(f), ativo_(ativo) {
    if (!ativo_) return;
    f.nfe().Configuracoes().Geral().SetModeloDF(nfe::moNFCe);
    printing::TRUViNFeDANFEFR& d = s.DANFE();
    f.nfe().SetDANFE(&d);
    d.SetTipoDANFE(dfe::tiNFCe);
    d.FastFile() = f.PastaPrograma + "Report/DANFeNFCeA4.fr3";
    d.MargemInferior = MargemConfigurada(f);
    d.Logo = Parametro(common::CADNFE().qparametros, "logo2");
  }
  ~TNFCeA4() {
    if (!ativo_) return;
    printing::TRUViDFeDANFeReport& r = s_.ComponenteNFCe(f_.cfg.cbDanfce);
    f_.nfe().SetDANFE(&r);
    r.SetTipoDANFE(dfe::tiNFCe);
  }
  TNFCeA4(const TNFCeA4&) = delete;
  TNFCeA4& operator=(const TNFCeA4&) = delete;

private:
  TSaidasNotaEletronica& s_;
  TForm_EnviarNotaEletronica& f_;
  bool ativo_;
};

// The row of the loaded note (the builder keeps the row's code as cNF); false when none.
bool LinhaDoCNF(const nfe::NotaFiscal& nota, rtl::TDateTime& saida, rtl::TDateTime& hora) {
  db::TQuery q(&common::Cad().erp);
  q.SQL().SetText("select codigo, datasaidaentrada, horasaida from nota where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(nota.NFe().Ide.cNF);
  q.Open();
  if (q.IsEmpty()) return false;
  saida = q.FieldByName("datasaidaentrada").IsNull() ? 0 : q.FieldByName("datasaidaentrada").AsDateTime();
  hora = q.FieldByName("horasaida").IsNull() ? 0 : q.FieldByName("horasaida").AsDateTime();
  return true;
}

}  // namespace

// --- Print -----------------------------------------------------------------------------------

void TSaidasNotaEletronica::Imprimir(TForm_EnviarNotaEletronica& f) {
  if (f.modelo_nota == 4) {
    f.AcaoNFCe("imprimir");
    return;
  }
  const TLinhaNota linha = nfce::LeNotaAtual();
  nfe::TNotasFiscais& notas = f.nfe().NotasFiscais();
  if (!linha.xml.empty()) {
    if (linha.status != "C") CarregaDaLinha(f, linha);
    else if (!Reconstroi(f)) throw rtl::Exception("Não foi possível carregar os dados da nota.");
  } else {
    common::MensagemInformacao("A nota " + f.numero.Text() +
                               " não possúi o arquivo XML necessário para impressão!");
    if (common::CaixaMensagem("Para selecionar o XML de um arquivo click em sim, caso contrario "
                              "será selecionado do banco de dados.",
                              "Selecionar XML", ui::mtConfirmation,
                              {ui::mbYes, ui::mbNo}) != ui::mrYes)
      return;  // the row has no XML to take instead
    if (!CarregaArquivo(f)) {
      common::MensagemInformacao("Não foi selecionado nenhuma nota fiscal!");
      return;
    }
    f.MemoResp.Add(notas.Items(0).XMLOriginal());
    f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
  }
  rtl::TDateTime saida = 0, hora = 0;
  if (!LinhaDoCNF(notas.Items(0), saida, hora)) {
    if (linha.xml.empty()) {
      common::MensagemInformacao("Problemas com a busca dos dados da nota!");
      return;
    }
  }
  danfe_->MargemInferior = 8;
  danfe_->MargemSuperior = 8;
  danfe_->MargemEsquerda = 6;
  danfe_->MargemDireita = 5;
  nfe::TIde& ide = notas.Items(0).NFe().Ide;
  if (saida > 0) ide.dSaiEnt = saida;
  if (hora > 0) ide.hSaiEnt = hora;
  notas.Imprimir();
  if (f.cfg.cbFormaEmissao == 1) notas.Imprimir();  // the second copy of the contingency
  if (f.enviardireto) {
    f.Timer1.SetInterval(1000);
    f.Timer1.SetEnabled(true);
  }
}

// --- PDF of an NFC-e ---------------------------------------------------------------------------

void TSaidasNotaEletronica::GerarPDF(TForm_EnviarNotaEletronica& f) {
  const TLinhaNota linha = nfce::LeNotaAtual();
  TNFCeA4 a4(*this, f, true);
  bool carregou = false;
  if (!linha.xml.empty()) carregou = CarregaDaLinha(f, linha);
  else carregou = CarregaArquivo(f);
  if (!carregou) {
    common::MensagemInformacao("Não foi selecionado nenhuma nota fiscal!");
    return;
  }
  f.nfe().NotasFiscais().ImprimirPDF();
  // The file the engine wrote, whatever its letter case.
  const std::string arquivo = danfe_->ArquivoPDF();
  if (!arquivo.empty()) ui::Ui().OpenDocument(arquivo);
}

// --- E-mail of the XML and the PDF -------------------------------------------------------------

void TSaidasNotaEletronica::EnviarEmail(TForm_EnviarNotaEletronica& f) {
  if (rtl::Trim(f.cfg.smtp).empty()) return;
  f.MostraPainel("Enviando XML e PDF por email por favor aguarde...");
  const TLinhaNota linha = nfce::LeNotaAtual();
  nfe::TNotasFiscais& notas = f.nfe().NotasFiscais();
  bool carregou = false;
  if (!linha.xml.empty() && linha.status != "C") {
    carregou = CarregaDaLinha(f, linha);
  } else {
    carregou = Reconstroi(f);
    if (!carregou && linha.xml.empty()) {
      if (common::CaixaMensagem("A nota não possui XML e não pôde ser gerada, caso deseje "
                                "elecionar o XML de um arquivo click em sim.",
                                "Selecionar XML", ui::mtConfirmation,
                                {ui::mbYes, ui::mbNo}) != ui::mrYes)
        return;
      carregou = CarregaArquivo(f);
    }
  }
  if (!carregou || notas.Count() == 0)
    throw rtl::Exception("Não foi selecionado nenhuma nota fiscal!");
  nfe::NotaFiscal& nota = notas.Items(0);
  const std::string pasta = f.nfe().Configuracoes().Arquivos().PathSalvar();
  const std::string nomeXML = nota.NFe().infNFe.ID + "-NFe.xml";
  nota.GravarXML(nomeXML, pasta);

  TNFCeA4 a4(*this, f, f.modelo_nota == 4);
  notas.ImprimirPDF();
  printing::TRUViDFeDANFeReport* danfe =
      dynamic_cast<printing::TRUViDFeDANFeReport*>(f.nfe().DANFEReport());
  const std::string pdf = danfe ? danfe->ArquivoPDF() : "";

  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  const std::string lista = Parametro(m.nota, "email");
  if (Destinatarios(lista).empty()) {
    f.Label13.SetCaption("Atenção! O cliente não possui email em seu cadastro verifique!");
    Espera(EsperaAvisoMs);
    return;
  }
  PreparaMensagem(f, *mail_, true);
  mail_->SetSubject(Parametro(m.qparametros_nota, "assunto") + " NF-e Número " +
                    std::to_string(nota.NFe().Ide.nNF));
  mail_->SetBody("NF-e Número: " + std::to_string(nota.NFe().Ide.nNF) + "\r\n" +
                 Parametro(m.qparametros_nota, "mensagem"));
  try {
    if (!pdf.empty()) mail_->AddAttachment(pdf, dfe::mdEmbutido);
    mail_->AddAttachment(pasta + nomeXML, dfe::mdAnexo, nomeXML);
    mail_->Send();
    f.Label13EmVermelho = false;
    f.Label13.SetCaption("Email enviado com sucesso! Destinatário: " + lista);
  } catch (const rtl::Exception& e) {
    f.Falha(e.what(), "Falha no envio do email! Erro: ");
  }
}

}  // namespace emission
