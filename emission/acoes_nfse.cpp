#include "emission/acoes_nfse.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "common/senhas.h"
#include "common/settings.h"
#include "common/sql.h"
#include "common/texto.h"
#include "common/valores.h"
#include "emission/acoes_nfse_internal.h"
#include "emission/configura_nfe.h"
#include "emission/envio_nota.h"
#include "fiscal/core/dfe_mail.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_danfse_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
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
#include "printing/nfse/danfse_rl_class.h"

namespace emission {

using namespace nfse;
using nfsei::Inteiro;
using nfsei::Texto;

namespace nfsei {

int CodigoNota() { return rtl::StrToIntDef(rtl::Trim(common::CADNFE()._cod_nota), 0); }

int EmpresaAtual() {
  const int e = Inteiro(common::CADNFE().qparametros, "empresa");
  return e != 0 ? e : common::Cad()._empresa;
}

bool Configura(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r, bool nacional) {
  try {
    if (c.DANFSe() != nullptr) c.NFSeX().SetDANFSE(c.DANFSe());
    ConfiguraNFSe(form, c.NFSeX(), nacional);
    return true;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    r.retCod = kRetRecusada;
    r.retMsg = "Não foi possível carregar as configurações. \r\r" + std::string(e.what());
    common::MensagemFalha(r.retMsg);
    return false;
  }
}

void GravaNumeroOrigens(const std::string& numero, int codigo) {
  const common::TParametrosSQL p = {{"numero", numero}, {"codigo", codigo}};
  common::ExecutaSQL("update pedido set numnotaservico = :numero where cod_notaservico = :codigo",
                     "E", p);
  common::ExecutaSQL("update ct_receber set nota_servico = :numero where cod_notaservico = :codigo",
                     "E", p);
  common::ExecutaSQL("update agenda set nota = :numero where cod_nota = :codigo", "E", p);
}

std::string ArquivoNota(TRUViNFSeX& nfse) {
  nfse::TNotaFiscal& n = nfse.NotasFiscais().Items(0);
  return n.NFSe().InfID.ID + "-NFs.xml";
}

}  // namespace nfsei

using nfsei::ArquivoNota;
using nfsei::CodigoNota;
using nfsei::Configura;
using nfsei::EmpresaAtual;
using nfsei::GravaNumeroOrigens;

namespace {

// "E233" and "Lote já processado" take the next lot; past this the last answer stands.
constexpr int kTentativasLote = 3;

void Executa(const std::string& sql, const common::TParametrosSQL& p) {
  common::ExecutaSQL(sql, "E", p);
}

bool Contem(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

// The stored XML (or the file the operator picks) as the component's only note.
bool CarregaNota(TForm_EnviarDFe& form, TRUViNFSeX& nfse, const std::string& xml) {
  TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  if (!rtl::Trim(xml).empty()) return notas.LoadFromString(xml, false) && notas.Count() > 0;
  const std::string arquivo =
      form.Complementos().SelecionaArquivoXML(form.nfe().Configuracoes().Arquivos().PathSalvar());
  if (arquivo.empty()) return false;
  return notas.LoadFromFile(arquivo, false) && notas.Count() > 0;
}

}  // namespace

// --- Configuration ------------------------------------------------------------------------

void ConfiguraNFSe(TForm_EnviarDFe& form, TRUViNFSeX& nfse, bool permitePadraoNacional) {
  common::TCADNFE& m = common::CADNFE();
  const db::TQuery& par = m.qparametros;
  const db::TQuery& parNota = m.qparametros_nota;
  TConfiguracoesNFSe& c = nfse.Configuracoes();

  // 1. Certificate: the stored PFX when it has a password, else the folder store's by serial.
  const std::string senha = Texto(parNota, "senha_certificado");
  if (!senha.empty()) {
    c.Certificados().SetSenha(senha);
    c.Certificados().SetDadosPFX(parNota.FieldByName("certificado").AsBytes());
  } else {
    // Linux has no certificate store: the PFX files of a folder stand for it, opened with
    // the folder's password ([Certificado] Senha, scrambled as the other stored passwords).
    const rtl::TMemIniFile ini(form.PastaPrograma + "ERP.INI");
    nfse.SSL().SetStoreName(ini.ReadString("Certificado", "Pasta", form.PastaPrograma + "certificados"));
    const std::string senhaPasta = ini.ReadString("Certificado", "Senha", "");
    if (!senhaPasta.empty()) c.Certificados().SetSenha(common::DecodificaSenha(senhaPasta));
    c.Certificados().SetNumeroSerie(Texto(par, "certificado"));
  }
  nfse.SSL().DescarregarCertificado();

  // 2. Environment: only the exact "TESTE" is homologation.
  const bool teste = Texto(parNota, "ambiente_nfse") == "TESTE";
  c.WebServices().SetAmbiente(teste ? dfe::taHomologacao : dfe::taProducao);
  if (nfse.DANFSE() != nullptr) nfse.DANFSE()->SetProducao(teste ? snNao : snSim);

  // 3-4. Version before the municipality; the follow-up query by the company's switch.
  c.Geral().SetVersao(ve203);
  c.Geral().SetConsultaLoteAposEnvio(false);
  if (common::LeParametrizacao("NFSEX_CONSULTA_APOS_ENVIO", EmpresaAtual()) == "S")
    c.Geral().SetConsultaLoteAposEnvio(true);

  // 5. SSL type by its name; any other text keeps the current one.
  static const std::pair<const char*, dfe::TSSLType> kSSL[] = {
      {"LT_all", dfe::LT_all},         {"LT_TLSv1", dfe::LT_TLSv1},
      {"LT_SSLv2", dfe::LT_SSLv2},     {"LT_SSLv3", dfe::LT_SSLv3},
      {"LT_SSHv2", dfe::LT_SSHv2},     {"LT_TLSv1_1", dfe::LT_TLSv1_1},
      {"LT_TLSv1_2", dfe::LT_TLSv1_2}, {"LT_TLSv1_3", dfe::LT_TLSv1_3}};
  const std::string ssl = Texto(parNota, "ssltype");
  for (const auto& [nome, tipo] : kSSL)
    if (ssl == nome) c.WebServices().SetSSLType(tipo);

  // 6. Checks and folders.
  c.Certificados().SetVerificarValidade(true);
  c.Arquivos().SetAdicionarLiteral(true);
  const std::string pasta = form.PastaPrograma + "NFSE/";
  c.Arquivos().SetPathCan(pasta);
  c.Arquivos().SetPathNFSe(pasta);
  c.Arquivos().SetPathRPS(pasta);
  c.Arquivos().SetPathSalvar(pasta);
  c.Arquivos().SetPathSchemas(form.PastaPrograma + "Schemas/NFSe");

  // 7. Issuer and its web-service login (a secret: only the component holds it).
  TEmitenteConfNFSe& e = c.Geral().Emitente();
  e.CNPJ = common::SoNumeros(Texto(par, "cnpj"));
  e.InscMun = common::SoNumeros(Texto(par, "insc_municipal"));
  e.RazSocial = Texto(par, "razao");
  e.WSSenha = Texto(parNota, "senhaweb");
  e.WSUser = Texto(parNota, "userweb");

  // 8-10. The national layout when allowed, then the municipality selects the provider.
  // A component kept across companies must not carry one company's national layout into
  // another's municipal provider.
  if (!nfsei::PadraoNacional())
    c.Geral().SetLayoutNFSe(lnfsProvedor);
  else if (permitePadraoNacional)
    c.Geral().SetLayoutNFSe(lnfsPadraoNacionalv101);
  c.Geral().SetCodigoMunicipio(rtl::StrToIntDef(rtl::Trim(Texto(par, "cidcod")), 0));
  c.Geral().SetCNPJPrefeitura(common::SoNumeros(Texto(parNota, "cnpj_prefeitura")));
  if (nfse.Provider() != nullptr) nfse.Provider()->GetConfigGeral().QuebradeLinha = ";";

  // 11. The printed form, when it is one of ours: the municipality's and the company's
  // logos, the municipality's name, the PDF folder, the credit lines and the margins.
  if (auto* danfse = dynamic_cast<printing::TRUViNFSeXDANFSeClass*>(nfse.DANFSE())) {
    danfse->Logo = Texto(parNota, "logo_prefeitura");
    danfse->Prestador.Logo = Texto(par, "logo2");
    danfse->Prefeitura = Texto(parNota, "nomeprefeitura");
    danfse->SetPathPDF(form.PastaPrograma + "NFSE/PDF");
    const std::string email = common::Settings().RespTecEmail();
    danfse->Sistema = email.empty() ? std::string(kSistemaImpresso)
                                    : std::string(kSistemaImpresso) + " - " + email;
    danfse->Usuario = Texto(par, "fantasia");
    danfse->Site = common::Settings().SiteFabricante();
    danfse->MargemInferior = 8;
    danfse->MargemSuperior = 8;
    danfse->MargemEsquerda = 6;
    danfse->MargemDireita = 5;
  }

  // 12. The dialog's mail account.
  TContaEmail& conta = form.ZORiDudi1;
  conta.Host = Texto(parNota, "smtp");
  conta.Porta = Texto(parNota, "porta");
  conta.Usuario = Texto(parNota, "usuario");
  conta.Senha = Texto(parNota, "senha");
  conta.TLS = Inteiro(parNota, "exige_autenticacao") == 1;
  conta.SSL = Inteiro(parNota, "seguranca_ativada") == 1;
  conta.ConfirmacaoLeitura = true;
}

// --- Send --------------------------------------------------------------------------------

void EnviaNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r, bool imprimir) {
  for (int tentativa = 1;; ++tentativa) {
    if (nfsei::UmEnvio(form, c, r, imprimir) == nfsei::TFimEnvio::Terminado) return;
    if (tentativa == kTentativasLote) {
      // The municipality keeps refusing the lot numbers: the last answer stands.
      r.retCod = kRetFalha;
      r.retTitulo = "FALHA AO ENVIAR NOTA";
      return;
    }
  }
}

void GeraXMLNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c) {
  TRUViNFSeX& nfse = c.NFSeX();
  RespostaEnvioDFe& r = form.resposta;
  if (!Configura(form, c, r, true)) throw rtl::EAbort();
  const bool nacional = nfsei::PadraoNacional();
  bool erroTotal = false;
  std::string aviso;
  if (!(nacional ? GeraDPSPadraoNacional(nfse, erroTotal, aviso) : GeraRPS(nfse, erroTotal, aviso))) {
    r.retCod = kRetFalha;
    r.retMsg = nacional ? "Não foi possível carregar os dados para o envio (Padrão Nacional)!"
                        : "Não foi possível carregar os dados para o envio!";
    common::MensagemAlerta(r.retMsg);
    throw rtl::EAbort();
  }
  // A note stopped on a wrong item total is incomplete: no file of it.
  if (erroTotal) {
    r.retMsg = aviso;
    throw rtl::EAbort();
  }
  nfse.NotasFiscais().GerarNFSe();
  nfse.NotasFiscais().Items(0).GravarXML(ArquivoNota(nfse),
                                         nfse.Configuracoes().Arquivos().PathSalvar(),
                                         nacional ? txmlRPS : txmlNFSe);
  r.retCod = kRetSucesso;
  r.retMsg = nfse.Configuracoes().Arquivos().PathSalvar() + ArquivoNota(nfse);
}

// --- Print --------------------------------------------------------------------------------

namespace {

// The municipality names as the printed form shows them.
void AjustaParaImpressao(TNFSe& n) {
  for (TEndereco* e : {&n.Prestador.Endereco, &n.Tomador.Endereco}) {
    e->xMunicipio = e->xMunicipio.substr(0, e->xMunicipio.find('/'));
    if (e->xMunicipio.empty() && !e->CodigoMunicipio.empty())
      e->xMunicipio = common::ExecutaSQL("select nome from cidade where sigla = :sigla", "C",
                                         {{"sigla", e->CodigoMunicipio}});
  }
  if (rtl::UpperCase(Texto(common::CADNFE().qparametros, "uf")) == "MT") {
    const size_t p = n.OutrasInformacoes.find("NOTA CANCELADA");
    if (p != std::string::npos) n.OutrasInformacoes = n.OutrasInformacoes.substr(p);
  }
  n.Prestador.RazaoSocial = rtl::StringReplace(n.Prestador.RazaoSocial, "&amp;", "&", rtl::rfReplaceAll);
}

}  // namespace

void ImprimeNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c) {
  TRUViNFSeX& nfse = c.NFSeX();
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  const std::string xml = Texto(m.nota, "nfe_xml");
  if (!Configura(form, c, form.resposta, Contem(xml, "sped.fazenda.gov.br"))) return;
  TNotasFiscais& notas = nfse.NotasFiscais();
  if (rtl::Trim(xml).empty()) {
    common::MensagemAlerta("A nota " + Texto(m.nota, "nota") +
                           " não possui o arquivo XML necessário para impressão!");
    if (common::CaixaMensagem("Para selecionar o XML de um arquivo click em sim, caso contrario "
                              "será selecionado do banco de dados.",
                              "Selecionar XML", ui::mtConfirmation, {ui::mbYes, ui::mbNo}) !=
        ui::mrYes)
      return;
    if (!CarregaNota(form, nfse, "")) {
      common::MensagemAlerta("Não foi selecionado nenhuma nota fiscal!");
      return;
    }
    const TNFSe& n = notas.Items(0).NFSe();
    const int achada = common::ExecutaSQLInteiro(
        "select count(*) from nota where nota = :nota and serie = :serie and tipo = 1", "C",
        {{"nota", n.IdentificacaoRps.Numero}, {"serie", n.IdentificacaoRps.Serie}});
    if (achada == 0) {
      common::MensagemAlerta("Problemas com a busca dos dados da nota!");
      return;
    }
  } else {
    if (!CarregaNota(form, nfse, xml)) throw rtl::Exception("O XML guardado da nota não pôde ser lido.");
  }
  for (int i = 0; i < notas.Count(); ++i) AjustaParaImpressao(notas.Items(i).NFSe());
  notas.Imprimir();
}

// --- Mail ---------------------------------------------------------------------------------

void EnviaEmailNFSe(TForm_EnviarDFe& form, TComplementosNFSe& c) {
  TRUViNFSeX& nfse = c.NFSeX();
  common::TCADNFE& m = common::CADNFE();
  RespostaEnvioDFe configuracao;
  if (!Configura(form, c, configuracao, true)) return;
  m.nota.Close();
  m.nota.Open();
  const std::string xml = Texto(m.nota, "nfe_xml");
  if (rtl::Trim(xml).empty()) {
    form.lblMsg.SetCaption("A nota não possui XML para envio por e-mail!");
    common::MensagemAlerta("A nota não possui XML para envio por e-mail!");
    return;
  }
  try {
    TNotasFiscais& notas = nfse.NotasFiscais();
    if (!CarregaNota(form, nfse, xml)) throw rtl::Exception("O XML guardado da nota não pôde ser lido.");
    nfse::TNotaFiscal& nota = notas.Items(0);
    TNFSe& n = nota.NFSe();
    n.Prestador.RazaoSocial = rtl::StringReplace(n.Prestador.RazaoSocial, "&amp;", "&", rtl::rfReplaceAll);
    const std::string id = nfse.GetNumID(&n);
    const std::string pasta = nfse.Configuracoes().Arquivos().PathSalvar();
    nota.GravarXML(id + "-nfse.xml", pasta, txmlNFSe);
    const db::TQuery& parNota = m.qparametros_nota;
    const std::string cliente = Texto(m.nota, "email");
    // Without the client's address there is no one to mail: no PDF either.
    if (!rtl::Trim(cliente).empty()) {
      notas.ImprimirPDF();
      dfe::TDFeMail mail;
      const TContaEmail& conta = form.ZORiDudi1;
      mail.Host = conta.Host;
      mail.Port = rtl::StrToIntDef(rtl::Trim(conta.Porta), 0);
      mail.Username = conta.Usuario;
      mail.Password = conta.Senha;
      mail.SetTLS = conta.TLS;
      mail.SetSSL = conta.SSL;
      mail.ReadingConfirmation = conta.ConfirmacaoLeitura;
      mail.CaFile = common::Settings().ArquivoCA();
      mail.From = Texto(parNota, "usuario");
      mail.FromName = Texto(m.qparametros, "razao");
      if (!rtl::Trim(Texto(parNota, "email_contador")).empty())
        mail.AddAddress(Texto(parNota, "email_contador"));
      mail.AddAddress(mail.From);
      size_t ini = 0;
      while (ini <= cliente.size()) {
        const size_t fim = cliente.find(';', ini);
        const std::string endereco =
            rtl::Trim(cliente.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini));
        if (!endereco.empty()) mail.AddAddress(endereco);
        if (fim == std::string::npos) break;
        ini = fim + 1;
      }
      mail.SetSubject(Texto(parNota, "assunto"));
      mail.SetBody(Texto(parNota, "mensagem") + "\r\n\r\nEm anexo segue o XML e o PDF da Nota "
                   "Fiscal de Serviço.");
      std::string pdf = c.DANFSe() != nullptr ? c.DANFSe()->ArquivoPDF() : "";
      if (pdf.empty()) pdf = form.PastaPrograma + "NFSE/PDF/" + id + "-nfse.pdf";
      if (rtl::FileExists(pdf)) mail.AddAttachment(pdf);
      mail.AddAttachment(pasta + id + "-nfse.xml");
      mail.Send();
    }
    form.lblMsg.SetCaption("E-mail enviado com sucesso!");
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    form.lblMsg.SetCaption(std::string("Erro ao enviar e-mail: ") + e.what());
  }
  ui::Ui().ProcessMessages();
  c.Aguarda(2000);
}

// --- Cancel -------------------------------------------------------------------------------

namespace {

void Limpa(RespostaEnvioDFe& r, TComplementosNFSe& c) {
  r = RespostaEnvioDFe();
  c.xmlEnvio.clear();
  c.xmlRetorno.clear();
}

constexpr const char* kPromptCodigo =
    "Cancelar NFSe. 1- Erro emissão / 2 - Serviço não concluído / 3 - RPS Cancelado na Emissão";

// ConsultaNFSeAtual for a row whose claim the caller holds.
void ConsultaReservada(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r);

}  // namespace

void CancelaNFSeAtual(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r) {
  TRUViNFSeX& nfse = c.NFSeX();
  Limpa(r, c);
  if (!Configura(form, c, r, true)) return;
  const int codigoNota = CodigoNota();
  const TReservaEnvio reserva(codigoNota);
  if (!reserva.Obtida()) {
    nfsei::EmEnvio(r, reserva, codigoNota);
    return;
  }
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  const nfsei::TLinhaNFSe linha = nfsei::LeLinha(codigoNota);
  // A cancellation that went out without a recorded answer is asked about before another.
  const nfsei::TEventos pendentes = nfsei::LiquidaEventos(c, linha, r);
  if (pendentes == nfsei::TEventos::Registrado || pendentes == nfsei::TEventos::SemResposta)
    return;
  Limpa(r, c);
  if (linha.status == "C") {
    r.retCod = kRetFalha;
    r.retTitulo = "NOTA JÁ CANCELADA!";
    r.retMsg = "A nota de serviço " + nfsei::Identificacao(linha) + " já está cancelada.";
    return;
  }
  r.retTitulo = "Enviando Cancelamento de Nota Fiscal Eletrônica, por favor aguarde...";
  if (!CarregaNota(form, nfse, Texto(m.nota, "nfe_xml"))) {
    r.retCod = kRetFalha;
    r.retTitulo = "Não foi selecionado nenhuma nota fiscal!";
    r.retMsg = "Problema no envio do cancelamento por XML da nota fiscal";
    return;
  }
  nfse::TNotaFiscal& nota = nfse.NotasFiscais().Items(0);
  const TNFSe& n = nota.NFSe();
  const bool nacional = nfsei::PadraoNacional();
  TEventoEnviado evento;
  bool gravado = false;
  if (nacional) {
    std::string codigo = "1", motivo;
    if (!c.PedeTexto("Cancelar NFSe", kPromptCodigo, codigo)) return;
    if (!c.PedeTexto("Cancelar NFSe", "Motivo do Cancelamento:", motivo)) return;
    TInfEvento ev;
    TpedRegEvento& p = ev.pedRegEvento;
    p.tpAmb = nfse.Configuracoes().WebServices().AmbienteCodigo();
    p.verAplic = common::Cad()._versao;
    p.dhEvento = rtl::Now();
    p.chNFSe = n.CodigoVerificacao;
    p.nPedRegEvento = 1;
    p.tpEvento = teCancelamento;
    p.cMotivo = rtl::StrToIntDef(rtl::Trim(codigo), 1);
    p.xMotivo = motivo;
    // Written ahead: the exact signed request, under its own identifier, before it goes.
    TEscritaAntecipada escrita(nfse, {MetodoDescricao(tmEnviarEvento)},
                               [&](const std::string&, const std::string& corpo) {
                                 TEventoEnviado e;
                                 e.chave = p.chNFSe;
                                 e.xml = nfsei::EventoNacionalEnviado(corpo);
                                 e.idEvento = nfsei::IdDoElemento(e.xml, "infPedReg");
                                 e.tipo = "101101";
                                 if (e.idEvento.empty())
                                   throw rtl::Exception("O pedido de cancelamento assinado não "
                                                        "tem o identificador de infPedReg");
                                 GravaEventoPendente(kEnvioNota, codigoNota, e);
                                 evento = e;
                               });
    nfse.EnviarEvento(ev);
    r.retMsg = MontaRetornoNFSe(nfse, tmEnviarEvento, r.retCod, r.retTitulo, c.xmlEnvio, c.xmlRetorno);
    gravado = escrita.Gravada();
  } else {
    const TnfseProvedor pv = nfse.Configuracoes().Geral().Provedor();
    const TVersaoNFSe ver = nfse.Configuracoes().Geral().Versao();
    TInfCancelamento ic;
    std::string codigo;
    if (pv == proInfisc && ver != ve201) {
      ic.ChaveNFSe = n.ChaveAcesso;
      if (!c.PedeTexto("Cancelar NFSe", kPromptCodigo, codigo)) return;
      ic.CodCancelamento = codigo;
    } else {
      ic.NumeroNFSe = n.Numero;
      ic.SerieNFSe = n.SeriePrestacao;
      ic.NumeroRps = rtl::StrToIntDef(n.IdentificacaoRps.Numero, 0);
      ic.SerieRps = n.IdentificacaoRps.Serie;
      ic.ChaveNFSe = n.ChaveAcesso;
      if (pv == proConam)
        ic.ValorNFSe = common::ArredondaValor(-2, n.ValoresNfse.ValorLiquidoNfse);
      if (pv == proCTAConsult) ic.ChaveNFSe.clear();
      if (!c.PedeTexto("Cancelar NFSe", kPromptCodigo, codigo)) return;
      if (pv == proSigep) {
        static const char* kSigep[] = {"EE", "ED", "OU", "SB"};
        const int k = rtl::StrToIntDef(rtl::Trim(codigo), 1);
        codigo = kSigep[(k >= 1 && k <= 4 ? k : 1) - 1];
      }
      ic.CodCancelamento = codigo;
      static const TnfseProvedor kComMotivo[] = {
          proAgili, proAssessorPublico, proBauhaus, proCenti, proConam, proCTA, proEquiplano,
          proFGMaiss, proGoverna, proIPM, proISSBarueri, proISSDSF, proISSLencois,
          proModernizacaoPublica, proPriMax, proPublica, proSiat, proSigep, proSigISS, proSimple,
          proSmarAPD, proSudoeste, proTecnos, proWebFisco};
      for (TnfseProvedor x : kComMotivo)
        if (x == pv) {
          std::string motivo = "Motivo do Cancelamento";
          if (!c.PedeTexto("Motivo do cancelamento", "Motivo do Cancelamento", motivo)) return;
          ic.MotCancelamento = motivo;
        }
      if (pv == proAssessorPublico) ic.NumeroLote = "1";
      for (TnfseProvedor x : {proCenti, proEloTech, proGoverna, proInfisc, proISSDSF,
                              proISSLencois, proSiappa, proSiat, proSigep})
        if (x == pv) ic.CodVerificacao = n.CodigoVerificacao;
      if (pv == proCenti) ic.ChaveNFSe.clear();
      if (pv == proSiappa) {
        ic.DataEmissaoNFSe = n.DataEmissao;
        std::string servico = "702";
        if (!c.PedeTexto("", "Codigo do Serviço", servico)) return;
        ic.CodServ = servico;
      }
      if (pv == proCTAConsult) ic.DataEmissaoNFSe = n.DataEmissao;
      if (pv == proSigISS) ic.email = n.Tomador.Contato.Email;
      std::string resposta;
      if (pv == proISSBarueri && !c.PedeTexto("Substituir NFS-e", "Numero do novo RPS", resposta))
        return;
      if ((pv == proFGMaiss || pv == proPriMax || pv == proWebFisco) &&
          !c.PedeTexto("", "Tipo (1 = NFSe, 2 = Rps):", resposta))
        return;
    }
    TEventoEnviado e;
    e.chave = nfsei::ChaveRps(n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie);
    e.idEvento = "CANC" + std::to_string(codigoNota) + "-" + ic.NumeroNFSe;
    e.tipo = "CANCELAR";
    TEscritaAntecipada escrita(nfse, {MetodoDescricao(tmCancelarNFSe)},
                               [&](const std::string&, const std::string&) {
                                 e.xml = nfse.WebService().CancelaNFSe.ArquivoEnvio;
                                 GravaEventoPendente(kEnvioNota, codigoNota, e);
                                 evento = e;
                               });
    nfse.CancelarNFSe(ic);
    r.retMsg = MontaRetornoNFSe(nfse, tmCancelarNFSe, r.retCod, r.retTitulo, c.xmlEnvio, c.xmlRetorno);
    gravado = escrita.Gravada();
  }

  // A refusal (a cancellation the authority holds already among them) and a lost answer are
  // both settled by the query, which asks about the pending request first.
  if (r.retCod != kRetSucesso) {
    ConsultaReservada(form, c, r);
    return;
  }
  const TWebServices& ws = nfse.WebService();
  const std::string protocolo =
      nacional ? ws.EnviarEvento.idEvento : ws.CancelaNFSe.RetCancelamento.Pedido.CodigoCancelamento;
  try {
    db::EmTransacao(common::Cad().erp, [&] {
      nfsei::GravaCancelamento(codigoNota,
                               nacional ? ws.EnviarEvento.Data : ws.CancelaNFSe.DataCanc, protocolo,
                               nota.XmlNfse());
      if (gravado)
        ResolveEvento(kEnvioNota, evento.idEvento, 0, "Evento registrado", protocolo,
                      nacional ? ws.EnviarEvento.ArquivoRetorno : ws.CancelaNFSe.ArquivoRetorno);
    });
  } catch (const rtl::Exception& e) {
    // Registered, not recorded: the request waits in the journal for the next query.
    r.retCod = kRetFalha;
    r.retTitulo = "FALHA AO GRAVAR CANCELAMENTO";
    r.retMsg = "O cancelamento da nota de serviço " + nfsei::Identificacao(linha) +
               " foi aceito e não pôde ser gravado (" + e.what() +
               "): a próxima consulta da nota o registra.";
    return;
  }
  nfsei::Aviso("Nota cancelada com sucesso!", r.retMsg);
}

// --- Consult ------------------------------------------------------------------------------

void ConsultaNFSeAtual(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r) {
  Limpa(r, c);
  if (!Configura(form, c, r, true)) return;
  const int codigoNota = CodigoNota();
  const TReservaEnvio reserva(codigoNota);
  if (!reserva.Obtida()) {
    nfsei::EmEnvio(r, reserva, codigoNota);
    return;
  }
  ConsultaReservada(form, c, r);
}

namespace {

void ErroNoRecebivel(const std::string& erro, int codigoNota) {
  Executa("update ct_receber set erro = :erro where cod_notaservico = :codigo",
          {{"erro", erro}, {"codigo", codigoNota}});
}

// The row is settled; a printer that fails only adds its reason to the answer.
void ImprimeConsultada(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r) {
  try {
    ImprimeNFSe(form, c);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    r.retMsg += std::string("\rImpressão: ") + e.what();
  }
}

void ConsultaLinha(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r);

void ConsultaReservada(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r) {
  try {
    ConsultaLinha(form, c, r);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception&) {
    // What the query found may not be in the row: no success is told.
    if (r.retCod == kRetSucesso) r.retCod = kRetFalha;
    throw;
  }
}

void ConsultaLinha(TForm_EnviarDFe& form, TComplementosNFSe& c, RespostaEnvioDFe& r) {
  TRUViNFSeX& nfse = c.NFSeX();
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  const int codigoNota = CodigoNota();
  const nfsei::TLinhaNFSe linha = nfsei::LeLinha(codigoNota);
  if (linha.pendente) {
    // Sent without a recorded answer: the query by its DPS or RPS records what the authority
    // holds; sending again is the send's business.
    switch (nfsei::Recupera(c, linha, r)) {
      case nfsei::TRecuperacao::Emitida:
        ImprimeConsultada(form, c, r);
        return;
      case nfsei::TRecuperacao::Desconhecida:
        r.retMsg = "A nota de serviço " + nfsei::Identificacao(linha) +
                   " foi enviada sem resposta registrada e não consta na consulta: o próximo "
                   "envio manda o documento guardado.\r" + r.retMsg;
        break;
      case nfsei::TRecuperacao::SemResposta:
        break;
    }
    r.retCod = kRetFalha;
    ErroNoRecebivel(r.retMsg, codigoNota);
    return;
  }
  switch (nfsei::LiquidaEventos(c, linha, r)) {
    case nfsei::TEventos::Registrado:
      ImprimeConsultada(form, c, r);
      return;
    case nfsei::TEventos::SemResposta:
      return;
    case nfsei::TEventos::Nenhum:
    case nfsei::TEventos::NaoConsta:
      break;
  }
  Limpa(r, c);
  const bool nacional = nfsei::PadraoNacional();
  const std::string xml = Texto(m.nota, "nfe_xml");
  std::string chave = rtl::Trim(Texto(m.nota, "chave_nfe"));
  TNotasFiscais& notas = nfse.NotasFiscais();
  const TGeralConfNFSe& g = nfse.Configuracoes().Geral();
  const bool ipm101 = g.Provedor() == proIPM && g.Versao() == ve101;

  if (!rtl::Trim(xml).empty()) {
    if (!CarregaNota(form, nfse, xml)) throw rtl::Exception("O XML guardado da nota não pôde ser lido.");
  } else if (nacional && chave.empty()) {
    // The national environment finds a DPS by its identifier, made of the issuer's
    // municipality and document, the series "900" and the number the note went out with.
    notas.Clear();
    nfse.ConsultarDPSPorChave(TNFSeW_PadraoNacional::MontarIdDPS(
        g.CodigoMunicipio(), g.Emitente().CNPJ, "900", rtl::Trim(Texto(m.nota, "nota"))));
    r.retMsg = MontaRetornoNFSe(nfse, tmConsultarNFSePorRps, r.retCod, r.retTitulo, c.xmlEnvio,
                                c.xmlRetorno);
    chave = nfse.WebService().ConsultaNFSeporRps.idNota;
    if (r.retCod != kRetSucesso || chave.empty()) {
      if (r.retCod == kRetSucesso) r.retCod = kRetFalha;
      ErroNoRecebivel(r.retMsg, codigoNota);
      return;
    }
    Executa("update nota set chave_nfe = :chave where codigo = :codigo",
            {{"chave", chave}, {"codigo", codigoNota}});
  } else if (!nacional) {
    try {
      bool erroTotal = false;
      std::string aviso;
      if (!GeraRPS(nfse, erroTotal, aviso)) {
        r.retCod = kRetFalha;
        r.retTitulo = "FALHA AO GERAR NOTA!";
        r.retMsg = "Não foi possível carregar os dados para o envio!";
        return;
      }
      if (erroTotal) {
        r.retMsg = aviso;
        return;
      }
      notas.GerarNFSe();
      const std::string rps = notas.Items(0).XmlRps;
      Executa("update nota set nfe_xml = :xml where codigo = :codigo", {{"xml", rps}, {"codigo", codigoNota}});
      if (!CarregaNota(form, nfse, rps)) throw rtl::Exception("O RPS da nota não pôde ser lido.");
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const std::exception& e) {
      nfsei::Aviso(std::string("Erro ao gerar o XML da Nota Fiscal Eletrônica. Erro:") + e.what(), r.retMsg);
      return;
    }
  }

  bool cancelada = false;
  const TWebServices& ws = nfse.WebService();
  if (!nacional) {
    const TNFSe& n = notas.Items(0).NFSe();
    if (ipm101) {
      nfse.ConsultarLoteRps(Texto(m.nota, "nfe_protocolo"), Texto(m.nota, "nfe_recibo"));
      r.retMsg = MontaRetornoNFSe(nfse, tmConsultarLote, r.retCod, r.retTitulo, c.xmlEnvio, c.xmlRetorno);
    } else {
      nfsei::ConsultaPorRps(nfse, n.IdentificacaoRps.Numero, n.IdentificacaoRps.Serie,
                            n.CodigoVerificacao, linha);
      r.retMsg = MontaRetornoNFSe(nfse, tmConsultarNFSePorRps, r.retCod, r.retTitulo, c.xmlEnvio,
                                  c.xmlRetorno);
    }
    if (r.retCod == kRetSucesso)
      cancelada = notas.Items(notas.Count() - 1).NFSe().SituacaoNfse == snCancelado;
  } else {
    if (chave.empty() && notas.Count() > 0) chave = notas.Items(0).NFSe().CodigoVerificacao;
    nfse.ConsultarNFSePorChave(chave);
    r.retMsg = MontaRetornoNFSe(nfse, tmConsultarNFSePorChave, r.retCod, r.retTitulo, c.xmlEnvio,
                                c.xmlRetorno);
    if (r.retCod == kRetSucesso) {
      nfse.ConsultarEvento(chave, teCancelamento, 1);
      const TNFSeConsultarEventoResponse& ev = ws.ConsultarEvento;
      cancelada = ev.SucessoCanc || ev.Resumos.Count() > 0 ||
                  Contem(ws.ConsultaNFSe.ArquivoRetorno, "tpEvento>101101") ||
                  Contem(ws.ConsultaNFSe.ArquivoRetorno, "CANCELADA");
    }
  }

  if (r.retCod != kRetSucesso || notas.Count() == 0) {
    if (r.retCod == kRetSucesso) r.retCod = kRetFalha;
    ErroNoRecebivel(r.retMsg, codigoNota);
    return;
  }

  nfse::TNotaFiscal& ultima = notas.Items(notas.Count() - 1);
  const TNFSe& n = ultima.NFSe();
  const std::string rps = ipm101 ? Texto(m.nota, "nota") : notas.Items(0).NFSe().IdentificacaoRps.Numero;
  const std::string xmlNota = nacional && !ws.ConsultaNFSe.ArquivoRetorno.empty()
                                  ? ws.ConsultaNFSe.ArquivoRetorno
                                  : ultima.XmlNfse();
  db::EmTransacao(common::Cad().erp, [&] {
    if (!cancelada) {
      nfsei::TNFSeConsultada gravar;
      gravar.codigo = codigoNota;
      gravar.numero = n.Numero;
      gravar.rps = rps;
      gravar.dataEmissao = n.DataEmissao;
      gravar.verificacao = n.CodigoVerificacao;
      gravar.chave = !n.ChaveAcesso.empty() ? n.ChaveAcesso : chave;
      gravar.xml = xmlNota;
      nfsei::GravaNFSeConsultada(gravar);
      return;
    }
    common::TParametrosSQL p;
    const std::string sql = nfsei::AtualizaConsultada(n.Numero, rps, n.DataEmissao, codigoNota, p);
    if (!nacional) {
      p.push_back({"motivo", n.MotivoCancelamento});
      p.push_back({"data", common::TValorSQL::DataHora(n.NfseCancelamento.DataHora)});
      p.push_back({"protocolo", n.CodigoVerificacao});
      p.push_back({"xml", ultima.XmlNfse()});
      Executa(sql + ", status = 'C', nfe_codstatus = '101', nfe_motivo = :motivo,"
                    " nfe_datacancelamento = :data, nfe_protocolocan = :protocolo,"
                    " nfe_xml = :xml, chave_nfe = '', nfe_xml_cancelamento = ''"
                    " where codigo = :codigo",
              p);
    } else {
      p.push_back({"motivo", n.MotivoCancelamento});
      p.push_back({"data", common::TValorSQL::DataHora(ws.ConsultarEvento.Data > 0 ? ws.ConsultarEvento.Data
                                                                                   : rtl::Now())});
      p.push_back({"chave", !n.CodigoVerificacao.empty() ? n.CodigoVerificacao : chave});
      p.push_back({"xml", ws.ConsultaNFSe.ArquivoRetorno});
      p.push_back({"xmlcanc", ws.ConsultarEvento.ArquivoRetorno});
      Executa(sql + ", status = 'C', nfe_codstatus = '101', nfe_motivo = :motivo,"
                    " nfe_datacancelamento = :data, chave_nfe = :chave, nfe_xml = :xml,"
                    " nfe_xml_cancelamento = :xmlcanc, nfe_protocolocan = '' where codigo = :codigo",
              p);
    }
  });
  ImprimeConsultada(form, c, r);
}

}  // namespace

// --- The complements ----------------------------------------------------------------------

TComplementosNFSe::TComplementosNFSe() = default;
TComplementosNFSe::~TComplementosNFSe() = default;

nfse::TRUViNFSeXDANFSeClass* TComplementosNFSe::DANFSe() {
  if (!danfse_) danfse_ = std::make_unique<printing::TRUViNFSeXDANFSeRL>();
  return danfse_.get();
}

TRUViNFSeX& TComplementosNFSe::NFSeX() {
  if (!nfse_) {
    nfse_ = std::make_unique<TRUViNFSeX>();
    TConfiguracoesNFSe& c = nfse_->Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Geral().SetFormatoAlerta("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    c.WebServices().SetAguardarConsultaRet(0);
    c.WebServices().SetQuebradeLinha("|");
    const std::string ca = common::Settings().ArquivoCASefaz();
    if (!ca.empty()) nfse_->SSL().SetArquivoCA(ca);
  }
  return *nfse_;
}

bool TComplementosNFSe::PedeTexto(const std::string&, const std::string&, std::string& valor) {
  return !rtl::Trim(valor).empty();
}

void TComplementosNFSe::Aguarda(int milissegundos) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milissegundos));
}

void TComplementosNFSe::EnviaNFSe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta,
                                  bool imprimir, int) {
  emission::EnviaNFSe(form, *this, resposta, imprimir);
}
void TComplementosNFSe::CancelaNFSeAtual(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, int) {
  emission::CancelaNFSeAtual(form, *this, resposta);
}
void TComplementosNFSe::ConsultaNFSeAtual(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, int) {
  emission::ConsultaNFSeAtual(form, *this, resposta);
}
void TComplementosNFSe::ImprimeNFSe(TForm_EnviarDFe& form) { emission::ImprimeNFSe(form, *this); }
void TComplementosNFSe::EnviaEmailNFSe(TForm_EnviarDFe& form) {
  emission::EnviaEmailNFSe(form, *this);
}
void TComplementosNFSe::GeraXMLNFSe(TForm_EnviarDFe& form) { emission::GeraXMLNFSe(form, *this); }

}  // namespace emission
