// What the pipeline tests share: a provider on the own-layout base that sends ABRASF 2.02
// batches and queries through a SOAP 1.1 client, and a component of the test company's
// certificate whose services INI points the municipality at a local peer. Header-only: each
// test program compiles only its own _test.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace nfse::teste {

inline constexpr const char* kNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
inline constexpr const char* kAcaoRecepcionar = "http://nfse.abrasf.org.br/RecepcionarLoteRps";
inline constexpr const char* kSenhaWS = "s3nh@Secreta";

inline TListaTextos NamespacesTeste() {
  return {"xmlns:nfse=\"http://nfse.abrasf.org.br\"",
          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""};
}

class TClienteTeste : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

  std::string Recepcionar(const std::string&, const std::string& msg) override {
    return Chamar(kAcaoRecepcionar, "RecepcionarLoteRps", msg, "EnviarLoteRpsResposta");
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& msg) override {
    return Chamar("http://nfse.abrasf.org.br/ConsultarNfsePorRps", "ConsultarNfsePorRps", msg,
                  "ConsultarNfseRpsResposta");
  }
  std::string ConsultarNFSe(const std::string&, const std::string& msg) override {
    return Chamar("http://nfse.abrasf.org.br/ConsultarNfseFaixa", "ConsultarNfseFaixa", msg,
                  "ConsultarNfseFaixaResposta");
  }

private:
  std::string Chamar(const std::string& acao, const std::string& operacao,
                     const std::string& msg, const std::string& resposta) {
    SetMsgOrig(msg);
    return Executar(acao, "<nfse:" + operacao + ">" + msg + "</nfse:" + operacao + ">",
                    {resposta}, NamespacesTeste());
  }
};

// ABRASF 2.02 notes, batches of EnviarLoteRpsEnvio signed on LoteRps, queries by RPS and by
// number range.
class TProvedorTeste : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  // Puts the web-service password into the batch, as providers of such systems do.
  bool ComSenha = false;
  // What the preparing step handed to the message step last.
  TNFSeParamsResponse UltimosParams;

  void DefinirConfiguracao() override {
    TRUViNFSeProviderProprio::DefinirConfiguracao();
    ConfigGeral().ModoEnvio = meLoteAssincrono;
    ConfigGeral().ServicosDisponibilizados.EnviarLoteAssincrono = true;
    DefinirTodosNameSpaces(kNsAbrasf);
    DefinirTodosSchemas("nfse_v2_02.xsd");
    ConfigAssinar().LoteRps = true;
    ConfigWebServices().AtribVerLote = "versao";
    ConfigWebServices().VersaoDados = "2.02";
    ConfigMsgDados().XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  }
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& n) override {
    auto w = TNFSeWClass::Criar<TNFSeW_ABRASFv2>(*this);
    w->SetNFSe(n);
    return w;
  }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& n) override {
    auto r = TNFSeRClass::Criar<TNFSeR_ABRASFv2>(*this);
    r->SetNFSe(n);
    return r;
  }
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo m) override {
    return std::make_unique<TClienteTeste>(Owner(), m, ObterURLServico(m));
  }

  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
    UltimosParams = p;
    r.ArquivoEnvio = "<" + p.Prefixo + p.TagEnvio + p.NameSpace + "><LoteRps" + p.IdAttr +
                     p.Versao + "><NumeroLote>" + r.NumeroLote + "</NumeroLote>" + Prestador() +
                     (ComSenha ? "<Senha>" + Emitente().WSSenha + "</Senha>" : "") +
                     "<QuantidadeRps>" + std::to_string(Owner().NotasFiscais().Count()) +
                     "</QuantidadeRps><ListaRps>" + p.Xml + "</ListaRps></LoteRps></" +
                     p.Prefixo + p.TagEnvio + ">";
  }
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    dfe::TRUViXmlNode* raiz = doc.Root();
    if (dfe::TRUViXmlNode* p = raiz->Childrens().FindAnyNs("Protocolo")) r.Protocolo = p->Content();
    LerMensagens(*raiz, r);
  }

  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
    if (r.NumeroRps.empty()) {
      TNFSeEventoCollectionItem& e = r.Erros.New();
      e.Codigo = "X102";
      e.Descricao = "Número do RPS/DPS não informado.";
      return;
    }
    r.ArquivoEnvio = std::string("<ConsultarNfseRpsEnvio xmlns=\"") + kNsAbrasf +
                     "\"><IdentificacaoRps><Numero>" + r.NumeroRps + "</Numero><Serie>" +
                     r.SerieRps + "</Serie><Tipo>" + r.TipoRps + "</Tipo></IdentificacaoRps>" +
                     "<Prestador>" + PrestadorConteudo() + "</Prestador></ConsultarNfseRpsEnvio>";
  }
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    dfe::TRUViXmlNode* raiz = doc.Root();
    LerMensagens(*raiz, r);
    dfe::TRUViXmlNode* comp = raiz->Childrens().FindAnyNs("CompNfse");
    if (comp == nullptr) return;
    TNotaFiscal& nota = CarregarNFSeRetornada(nullptr, comp->OuterXml());
    r.NumeroNota = nota.NFSe().Numero;
    r.CodigoVerificacao = nota.NFSe().CodigoVerificacao;
    SalvarArquivoNFSe(nota);
  }

  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
    if (r.InfCancelamento.MotCancelamento.empty()) {
      TNFSeEventoCollectionItem& e = r.Erros.New();
      e.Codigo = "X110";
      e.Descricao = "Motivo do Cancelamento não informado.";
      return;
    }
    r.ArquivoEnvio = std::string("<CancelarNfseEnvio xmlns=\"") + kNsAbrasf +
                     "\"><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>" +
                     r.InfCancelamento.NumeroNFSe + "</Numero></IdentificacaoNfse>" +
                     "<CodigoCancelamento>" + r.InfCancelamento.CodCancelamento +
                     "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
  }

  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
    const TInfConsultaNFSe& i = r.InfConsultaNFSe;
    r.ArquivoEnvio = std::string("<ConsultarNfseFaixaEnvio xmlns=\"") + kNsAbrasf + "\">" +
                     Prestador() + "<Faixa><NumeroNfseInicial>" + i.NumeroIniNFSe +
                     "</NumeroNfseInicial><NumeroNfseFinal>" + i.NumeroFinNFSe +
                     "</NumeroNfseFinal></Faixa><Pagina>" + std::to_string(i.Pagina) +
                     "</Pagina></ConsultarNfseFaixaEnvio>";
  }

private:
  const TEmitenteConfNFSe& Emitente() { return Owner().Configuracoes().Geral().Emitente(); }
  std::string PrestadorConteudo() {
    return "<CpfCnpj><Cnpj>" + Emitente().CNPJ + "</Cnpj></CpfCnpj><InscricaoMunicipal>" +
           Emitente().InscMun + "</InscricaoMunicipal>";
  }
  std::string Prestador() { return PrestadorConteudo(); }
  static void LerMensagens(dfe::TRUViXmlNode& raiz, TNFSeWebserviceResponse& r) {
    dfe::TRUViXmlNode* lista = raiz.Childrens().FindAnyNs("ListaMensagemRetorno");
    if (lista == nullptr) return;
    for (dfe::TRUViXmlNode* m : lista->Childrens().FindAllAnyNs("MensagemRetorno")) {
      TNFSeEventoCollectionItem& e = r.Erros.New();
      if (auto* c = m->Childrens().FindAnyNs("Codigo")) e.Codigo = c->Content();
      if (auto* d = m->Childrens().FindAnyNs("Mensagem")) e.Descricao = d->Content();
    }
  }
};

// A component of the test company (certificate, issuer, web-service login) whose municipality
// 3106200 has every service at `url`, served by TProvedorTeste; its status changes recorded.
class TCenarioPipeline {
public:
  TCenarioPipeline() {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetTimeOut(10000);
    c.Arquivos().SetPathSalvar(pasta.File("salvar"));
    c.Arquivos().SetPathNFSe(pasta.File("notas"));
    c.Arquivos().SetPathRPS(pasta.File("rps"));
    c.Arquivos().SetPathSchemas(qvtest::SchemasDir() + "/nfse-abrasf/2.02/");
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.CNPJ = "11222333000181";
    e.InscMun = "1234567";
    e.WSUser = "usuario";
    e.WSSenha = kSenhaWS;
    nfse.Provedores().Registrar("TRUViNFSeProviderWebISS202",
                                TRUViNFSeXProvider::Criar<TProvedorTeste>);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().SetMontarPathSchema(false);
    nfse.SetOnStatusChange([this] { status.push_back(nfse.Status()); });
  }

  // The services INI of the test, its municipality at `url`, and the provider made for it.
  void Municipio(const std::string& url) {
    ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=WebISS\r\n"
                "Versao=2.02\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url + "\r\n",
                3106200);
  }
  void ServicosIni(const std::string& texto, int municipio) {
    const std::string ini = pasta.File("servicos.ini");
    qvtest::WriteFile(ini, texto);
    nfse.Configuracoes().Arquivos().SetIniServicos(ini);
    nfse.LerCidades();
    nfse.Configuracoes().Geral().SetCodigoMunicipio(municipio);
  }

  TProvedorTeste& Provedor() { return dynamic_cast<TProvedorTeste&>(*nfse.Provider()); }

  void Notas(int quantas) {
    for (int i = 1; i <= quantas; ++i) {
      TNFSe& n = nfse.NotasFiscais().New().NFSe();
      n = NotaRps();
      n.IdentificacaoRps.Numero = std::to_string(i);
    }
  }

  qvtest::TTempDir pasta;
  TRUViNFSeX nfse;
  std::vector<TStatusRUViNFSe> status;
};

inline std::string RespostaLote(const std::string& protocolo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<RecepcionarLoteRpsResponse xmlns=\"http://nfse.abrasf.org.br\">"
         "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>1"
         "</NumeroLote><DataRecebimento>2024-03-14T10:31:00</DataRecebimento><Protocolo>" +
         protocolo + "</Protocolo></EnviarLoteRpsResposta></RecepcionarLoteRpsResponse>"
         "</soap:Body></soap:Envelope>";
}

}  // namespace nfse::teste
