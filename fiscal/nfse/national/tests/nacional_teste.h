// What the national layout's tests share: a component of the test company (certificate,
// issuer, login) whose services INI puts São Paulo on the national provider (or on a
// vendor's own API) with every service at a local peer's address; a note that the national
// schemas accept; gzip + Base64 decoding of bodies; and the outside judges. Header-only:
// each test program compiles only its own _test.cpp.
#pragma once

#include <string>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace nfse::teste {

inline constexpr const char* kChave = "35503082211222333000181000000000001225010000000016";
inline constexpr int kSaoPaulo = 3550308;

// An event of type `tipo` on the note kChave, homologation, with a reason and kChave as the
// substitute.
inline TInfEvento EventoDe(TtpEvento tipo) {
  TInfEvento e;
  e.pedRegEvento.chNFSe = kChave;
  e.pedRegEvento.tpEvento = tipo;
  e.pedRegEvento.tpAmb = 2;
  e.pedRegEvento.verAplic = "Quorvantix-1";
  e.pedRegEvento.dhEvento = rtl::EncodeDateTime(2025, 2, 1, 9, 0, 0, 0);
  e.pedRegEvento.cMotivo = 1;
  e.pedRegEvento.xMotivo = "Servico nao prestado";
  e.pedRegEvento.chSubstituta = kChave;
  return e;
}

// A DPS note of a provider in São Paulo to a company taker, with the tax groups the schema
// requires; `numero` as DPS number.
inline TNFSe NotaNacional(const std::string& numero = "1") {
  TNFSe n;
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "1";
  n.DataEmissaoRps = rtl::EncodeDateTime(2025, 1, 15, 10, 30, 0, 0);
  n.Competencia = rtl::EncodeDate(2025, 1, 15);
  n.verAplic = "Quorvantix-1";
  n.tpEmit = tePrestador;
  n.cLocEmi = "3550308";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  n.Prestador.RazaoSocial = "Prestadora de Servicos Ltda";
  n.Prestador.Endereco.UF = "SP";
  n.Prestador.Endereco.Endereco = "Rua Augusta";
  n.Prestador.Endereco.Numero = "500";
  n.Prestador.Endereco.Bairro = "Consolacao";
  n.Prestador.Endereco.CEP = "01305000";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Prestador.Contato.Email = "fiscal@prestador.com.br";
  n.OptanteSN = osnNaoOptante;
  n.RegimeEspecialTributacao = retNenhum;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "45997418000153";
  n.Tomador.RazaoSocial = "Tomadora de Servicos Ltda";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.CEP = "01310100";
  n.Tomador.Endereco.Endereco = "Avenida Paulista";
  n.Tomador.Endereco.Numero = "1000";
  n.Tomador.Endereco.Bairro = "Bela Vista";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ItemListaServico = "010101";
  n.Servico.Discriminacao = "Desenvolvimento de sistema sob encomenda";
  n.Servico.Valores.ValorServicos = 1500.00;
  n.Servico.Valores.tribMun.tribISSQN = tiOperacaoTributavel;
  n.Servico.Valores.tribMun.tpRetISSQN = trNaoRetido;
  n.Servico.Valores.totTrib.vTotTribFed = 120.50;
  n.Servico.Valores.totTrib.vTotTribEst = 0;
  n.Servico.Valores.totTrib.vTotTribMun = 75.00;
  return n;
}

// A component whose municipality 3550308 is served by `provedor` (with `params` as its Params)
// at `url`; the schemas of version `versao` of the national layout.
class TCenarioNacional {
public:
  explicit TCenarioNacional(const std::string& url = "https://127.0.0.1:1/api",
                            const std::string& provedor = "PadraoNacional",
                            const std::string& params = "", TVersaoNFSe versao = ve100,
                            const std::string& nameSpace = "http://fornecedor.exemplo/ws") {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().SetUF("SP");
    c.WebServices().TimeZoneConf().SetModoDeteccao(dfe::tzManual);
    c.WebServices().TimeZoneConf().SetTimeZoneStr("-03:00");
    c.Arquivos().SetPathSalvar(pasta.File("salvar"));
    c.Arquivos().SetPathNFSe(pasta.File("notas"));
    c.Arquivos().SetPathRPS(pasta.File("rps"));
    const std::string v = VersaoNFSeToStr(versao);
    c.Arquivos().SetPathSchemas(qvtest::SchemasDir() + "/nfse-nacional/" + v + "/");
    c.Geral().SetMontarPathSchema(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.CNPJ = "11222333000181";
    e.InscMun = "1234567";
    e.WSUser = "usuario";
    e.WSSenha = "s3nh@";
    const std::string ini = pasta.File("servicos.ini");
    qvtest::WriteFile(ini, "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=" + provedor +
                               "\r\nVersao=" + v + "\r\nParams=" + params +
                               "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                               "\r\nProNameSpace=" + nameSpace + "\r\nHomNameSpace=" +
                               nameSpace + "\r\n[PadraoNacional]\r\nVersao=" + v +
                               "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                               "\r\n");
    c.Arquivos().SetIniServicos(ini);
    nfse.LerCidades();
    c.Geral().SetCodigoMunicipio(kSaoPaulo);
    c.Geral().SetVersao(versao);
  }

  TRUViNFSeProviderPadraoNacional& Provedor() {
    return dynamic_cast<TRUViNFSeProviderPadraoNacional&>(*nfse.Provider());
  }

  void Notas(int quantas) {
    for (int i = 1; i <= quantas; ++i) nfse.NotasFiscais().New().NFSe() = NotaNacional(std::to_string(i));
  }

  qvtest::TTempDir pasta;
  TRUViNFSeX nfse;
};

// The note as the authority issues it: the NFS-e document around its DPS, signed on infNFSe
// with the test certificate (the authority signs with its own; the form is the same).
inline std::string NFSeEmitida(TCenarioNacional& t, TNFSe n) {
  auto w = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(t.Provedor());
  const TGeralConfNFSe& g = t.nfse.Configuracoes().Geral();
  w->SetNFSe(n);
  w->CodMunEmit = g.CodigoMunicipio();
  w->CNPJEmitente = g.Emitente().CNPJ;
  w->VersaoNFSe = g.Versao();
  w->IniParams = &g.PIniParams();
  w->TimeZoneConf = t.nfse.Configuracoes().WebServices().TimeZoneConf();
  w->Document().Clear();
  w->Document().SetRoot(w->GerarGrupoNFSe());
  return t.nfse.SSL().Assinar(w->Document().Xml(), "NFSe", "infNFSe", "", "", "", "Id", "");
}

// The bytes that a gzip + Base64 member decodes to.
inline std::string Gunzip64(const std::string& b64) {
  return rtl::GZipDecompress(rtl::DecodeBase64(b64));
}

// A document as the national environment returns it inside JSON.
inline std::string Gzip64(const std::string& texto) { return rtl::EncodeBase64(rtl::GZipCompress(texto)); }

inline qvtest::TPeerResponse Json(const std::string& corpo, int status = 200) {
  qvtest::TPeerResponse r;
  r.Status = status;
  r.Headers = {{"Content-Type", "application/json"}};
  r.Body = corpo;
  return r;
}

// xmllint against <schemas>/nfse-nacional/<versao>/<xsd>. Call after QV_REQUIRE_SCHEMAS().
inline TResultado ValidarNacional(const std::string& xml, const std::string& versao,
                                  const std::string& xsd) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("doc.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmllint --noout --schema '" + qvtest::SchemasDir() + "/nfse-nacional/" + versao +
                  "/" + xsd + "' '" + arquivo + "'");
}

// xmlsec1 against the test CA, the signed element's Id attribute declared.
inline TResultado VerificarAssinatura(const std::string& xml, const std::string& elemento) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("assinado.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
                  "' --id-attr:Id " + elemento + " '" + arquivo + "'");
}

inline TResultado Jq(const std::string& json) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("corpo.json");
  qvtest::WriteFile(arquivo, json);
  return Executar("jq -e . '" + arquivo + "'");
}

inline std::vector<std::string> Codigos(const TNFSeWebserviceResponse& r) {
  std::vector<std::string> c;
  for (int i = 0; i < r.Erros.Count(); ++i) c.push_back(r.Erros.Items(i).Codigo);
  return c;
}

}  // namespace nfse::teste
