// The query by RPS, the cancellation and the substitution of the providers whose requests
// have forms of their own, against the local municipal peer: each request that reached the
// peer compared whole with its golden (written by hand after the layouts' tables, in
// tests/fixtures/nfse_legacy/ws/pedidos), and recorded answers of those forms read into the
// operations' results. Also SP's answer to a single RPS, read as its lote answer is.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/ws/tests/nfse_ws_teste.h"
#include "platform/rtl/encoding.h"

namespace nfse_legacy::teste {
namespace {

constexpr int kCampinas = 3509502;  // SIAFI 6291
constexpr const char* kAbreDados = "<qv:Dados xmlns:qv=\"urn:qv\">";
constexpr const char* kFechaDados = "</qv:Dados>";
constexpr const char* kChave32 = "CHAVE0123456789ABCDEF0123456789X";
constexpr const char* kChave30 = "CHAVE0123456789ABCDEF012345678";

// One provider file: its prefixes, id attribute, name space and the request groups.
struct TConfProvedor {
  std::string nome;
  std::string p3, p4, identificador;
  std::string nameSpace = "http://nfse.teste/ns";
  std::string versaoXML = "1";
  std::string versaoDados, defTipos;
  std::string chave = kChave32;
  std::string grupoConsRps, grupoCancelar, grupoSubstituir;
  std::string xsdConsRps = "consulta.xsd", xsdCancelar = "cancela.xsd",
              xsdSubstituir = "substitui.xsd";
};

std::string SecaoDoEnvelope(const std::string& secao, const std::string& grupo) {
  std::string s = "\n[" + secao + "]\n";
  if (!grupo.empty()) s += "TagGrupo=" + grupo + "\n";
  return s + "Texto1=<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
             "<soapenv:Body>" + kAbreDados + "%DadosMsg%" + kFechaDados +
         "</soapenv:Body></soapenv:Envelope>\n";
}

std::string IniProvedor(const TConfProvedor& c) {
  std::string s = "[Geral]\nVersaoSoap=1.1\nUseCertificado=1\nPrefixo3=" + c.p3 +
                  "\nPrefixo4=" + c.p4 +
                  "\nIdentificador=" + c.identificador + "\nQuebradeLinha=;\n\n[XML]\nVersaoXML=" +
                  c.versaoXML + "\nVersaoDados=" + c.versaoDados + "\nNameSpace=" + c.nameSpace +
                  "\n\n[Schemas]\nValidar=0\nDefTipos=" + c.defTipos + "\nServicoConRps=" +
                  c.xsdConsRps + "\nServicoCancelar=" + c.xsdCancelar + "\nServicoSubstituir=" +
                  c.xsdSubstituir + "\nServicoGerar=gerar.xsd\n\n[SoapAction]\n"
                  "ConsNFSeRps=urn:ConsultarNfsePorRps\nCancelar=urn:CancelarNfse\n"
                  "Substituir=urn:SubstituirNfse\nGerar=urn:GerarNfse\n\n"
                  "[URL_H]\nRecepcaoLoteRPS=https://%NomeURL_H%/ws\n";
  s += SecaoDoEnvelope("ConsNFSeRps", c.grupoConsRps) +
       SecaoDoEnvelope("Cancelar", c.grupoCancelar) +
       SecaoDoEnvelope("Substituir", c.grupoSubstituir) + SecaoDoEnvelope("Gerar", "");
  return s;
}

// The municipality of Campinas on the local peer, served by the provider of `c`.
class TProvedorTeste {
public:
  explicit TProvedorTeste(const TConfProvedor& c)
      : peer_([this](const qvtest::TPeerRequest&) { return resposta_; }) {
    peer_.Start();
    qvtest::WriteFile(dir_.File("Cidades.ini"),
                      "[3509502]\nNome=Campinas\nUF=SP\nProvedor=" + c.nome +
                          "\nNomeURL_H=127.0.0.1:" + std::to_string(peer_.Port()) + "\n");
    qvtest::WriteFile(dir_.File(c.nome + ".ini"), IniProvedor(c));
    Configurar(nfse, dir_.Path());
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    TConfiguracoesNFSe& conf = nfse.Configuracoes();
    conf.Geral().SetPathIniCidades(dir_.Path());
    conf.Geral().SetPathIniProvedor(dir_.Path());
    TEmitenteConfNFSe& e = conf.Geral().Emitente();
    e.CNPJ = kCNPJCertificado;
    e.InscMun = "1234";
    e.RazSocial = "PRESTADOR EXEMPLO LTDA";
    e.WebUser = "usuario";
    e.WebSenha = "s3gr3d0";
    e.WebChaveAcesso = c.chave;
    conf.Geral().SetCodigoMunicipio(kCampinas);
    if (c.nome == "Adm") {
      conf.Geral().SetKey("chave-adm-1");
      conf.Geral().SetAuth("auth-adm-1");
      conf.Geral().SetRequestId("req-0001");
    }
    nfse.WebServices().SetPausa([](uint32_t) {});
    resposta_ = Xml(Soap11("<Vazio/>"), "text/xml");
  }

  void Responder(const std::string& corpoSoap) { resposta_ = Xml(Soap11(corpoSoap), "text/xml"); }

  // NFS-e 2024123 (code AB12CD34) of RPS 12 A, or only the RPS.
  NotaFiscal& NovaNota(bool comNFSe = true) {
    NotaFiscal& nota = nfse.NotasFiscais().Add();
    TNFSe& n = nota.NFSe();
    n.IdentificacaoRps.Numero = "12";
    n.IdentificacaoRps.Serie = "A";
    n.IdentificacaoRps.Tipo = trRPS;
    if (comNFSe) {
      n.Numero = "2024123";
      n.CodigoVerificacao = "AB12CD34";
      n.InfID.ID = "nfse2024123";
      n.ChaveNFSe = "35095022024000000000000000000002024123";
    }
    n.Prestador.Cnpj = "12.345.678/0001-95";
    n.Prestador.InscricaoMunicipal = "1234";
    n.Prestador.Usuario = 998877;
    n.Prestador.Senha = "senhaSig";
    n.Tomador.Contato.Email = "tomador@example.com";
    n.ValoresNfse.ValorLiquidoNfse = rtl::Currency(1000);
    return nota;
  }

  // The data message of the last request, as the envelope carried it; the whole body (the
  // declaration the sender puts before every envelope included) for Adm, whose data message
  // is its envelope.
  std::string UltimoDadosMsg() const {
    const auto pedidos = peer_.Requests();
    if (pedidos.empty()) return "";
    const std::string& corpo = pedidos.back().Body;
    const std::size_t i = corpo.find(kAbreDados);
    const std::size_t f = corpo.rfind(kFechaDados);
    if (i == std::string::npos || f == std::string::npos) return corpo;
    return corpo.substr(i + std::string(kAbreDados).size(), f - i - std::string(kAbreDados).size());
  }
  std::vector<qvtest::TPeerRequest> Pedidos() const { return peer_.Requests(); }
  const qvtest::TTempDir& Dir() const { return dir_; }

  TRUViNFSe nfse;

private:
  qvtest::TTempDir dir_;
  qvtest::TPeerResponse resposta_;
  qvtest::TTlsPeer peer_;
};

// --- Providers --------------------------------------------------------------------------

TConfProvedor DSF(const std::string& nome) {
  TConfProvedor c;
  c.nome = nome;
  c.p3 = "ns1:";
  c.nameSpace = "http://localhost:8080/WsNFe2/lote";
  c.grupoConsRps = "ReqConsultaNFSeRPS";
  c.grupoCancelar = "ReqCancelamentoNFSe";
  c.xsdConsRps = "ReqConsultaNFSeRPS.xsd";
  c.xsdCancelar = "ReqCancelamentoNFSe.xsd";
  c.xsdSubstituir = "ReqSubstituicaoNFSe.xsd";
  return c;
}

TConfProvedor Simples(const std::string& nome, const std::string& grupoCancelar,
                      const std::string& versaoXML = "1") {
  TConfProvedor c;
  c.nome = nome;
  c.grupoCancelar = grupoCancelar;
  c.versaoXML = versaoXML;
  return c;
}

TConfProvedor Conf(const std::string& nome) {
  if (nome == "IssDSF" || nome == "Siat") return DSF(nome);
  if (nome == "CTA") {
    TConfProvedor c = DSF(nome);
    c.p3.clear();
    c.nameSpace = "http://nfse.teste/ns";
    return c;
  }
  if (nome == "Infisc" || nome == "Infisc-v11") return Simples(nome, "pedCancelaNFSe");
  if (nome == "Governa") {
    TConfProvedor c = Simples(nome, "");
    c.chave = kChave30;
    return c;
  }
  if (nome == "SigIss") return Simples(nome, "");
  if (nome == "SP" || nome == "NotaBlu") {
    TConfProvedor c = Simples(nome, "PedidoCancelamentoNFe");
    c.versaoDados = "1";
    return c;
  }
  if (nome == "ISSNet") {
    TConfProvedor c = Simples(nome, "CancelarNfseEnvio", "1.00");
    c.p3 = "p1:";
    c.p4 = "tc:";
    c.nameSpace = "http://nfse.teste/ns/";
    c.xsdCancelar = "servico_cancelar_nfse_envio.xsd";
    c.defTipos = "tipos_complexos.xsd";
    return c;
  }
  if (nome == "Tecnos" || nome == "ABase" || nome == "Adm") {
    TConfProvedor c = Simples(nome, "CancelarNfseEnvio", "2.00");
    c.identificador = "Id";
    return c;
  }
  return Simples(nome, "CancelarNfseEnvio", "2.00");  // ISSe, Sigep, Centi
}

std::string Golden(const std::string& nome) {
  std::string t = qvtest::ReadFile(Fixture("ws/pedidos/" + nome + ".xml"));
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

// SP's cancellation signature differs with each test PKI: checked apart, by openssl.
std::string SemAssinaturaSP(const std::string& dados, std::string* assinatura) {
  const std::string abre = "<AssinaturaCancelamento>", fecha = "</AssinaturaCancelamento>";
  const std::size_t i = dados.find(abre), f = dados.find(fecha);
  if (i == std::string::npos || f == std::string::npos) return dados;
  if (assinatura) *assinatura = dados.substr(i + abre.size(), f - i - abre.size());
  return dados.substr(0, i + abre.size()) + "*" + dados.substr(f);
}

// Centi's request travels as the "xml" member of a JSON text, its double quotes single.
std::string XmlDoJsonCenti(const std::string& corpo) {
  const std::string abre = "{\"xml\": \"";
  const std::size_t i = corpo.find(abre), f = corpo.find("\", \"usuario\"");
  if (i == std::string::npos || f == std::string::npos) return corpo;
  return corpo.substr(i + abre.size(), f - i - abre.size());
}

// --- Golden requests ------------------------------------------------------------------

enum class TOperacao { ConsultaRps, Cancelamento, Substituicao };

struct TCasoPedido {
  const char* provedor;
  TOperacao operacao;
  bool comNFSe;  // the note of the list has its NFS-e (else only the RPS)
  const char* golden;
};

const TCasoPedido kPedidos[] = {
    {"IssDSF", TOperacao::ConsultaRps, true, "IssDSF-consulta-rps"},
    {"CTA", TOperacao::ConsultaRps, false, "CTA-consulta-rps"},
    {"Siat", TOperacao::ConsultaRps, false, "Siat-consulta-rps"},
    {"SigIss", TOperacao::ConsultaRps, true, "SigIss-consulta-rps"},
    {"IssDSF", TOperacao::Cancelamento, true, "IssDSF-cancelamento"},
    {"CTA", TOperacao::Cancelamento, true, "CTA-cancelamento"},
    {"Siat", TOperacao::Cancelamento, true, "Siat-cancelamento"},
    {"Infisc", TOperacao::Cancelamento, true, "Infisc-cancelamento"},
    {"Infisc-v11", TOperacao::Cancelamento, true, "Infisc-cancelamento"},
    {"Governa", TOperacao::Cancelamento, true, "Governa-cancelamento"},
    {"SigIss", TOperacao::Cancelamento, true, "SigIss-cancelamento"},
    {"SP", TOperacao::Cancelamento, true, "SP-cancelamento"},
    {"NotaBlu", TOperacao::Cancelamento, true, "SP-cancelamento"},
    {"ISSNet", TOperacao::Cancelamento, true, "ISSNet-cancelamento"},
    {"ISSe", TOperacao::Cancelamento, true, "ISSe-cancelamento"},
    {"Tecnos", TOperacao::Cancelamento, true, "Tecnos-cancelamento"},
    {"Sigep", TOperacao::Cancelamento, true, "Sigep-cancelamento"},
    {"ABase", TOperacao::Cancelamento, true, "ABase-cancelamento"},
    {"Centi", TOperacao::Cancelamento, true, "Centi-cancelamento"},
    {"Adm", TOperacao::Cancelamento, true, "Adm-cancelamento"},
    {"IssDSF", TOperacao::Substituicao, true, "IssDSF-substituicao"},
    {"Siat", TOperacao::Substituicao, true, "Siat-substituicao"},
};

class PedidoDoProvedor : public ::testing::TestWithParam<TCasoPedido> {};

TEST_P(PedidoDoProvedor, IgualAoGolden) {
  const TCasoPedido& c = GetParam();
  TProvedorTeste m(Conf(c.provedor));
  m.NovaNota(c.comNFSe);
  TWebServices& ws = m.nfse.WebServices();
  switch (c.operacao) {
    case TOperacao::ConsultaRps: {
      TNFSeConsultarNFSeRPS& op = ws.ConsNFSeRps();
      op.NumeroRps = "12";
      op.Serie = "A";
      op.Tipo = "1";
      op.NumeroLote = "7";
      // The answer of these forms is not read here (the NFS-e of their layouts); only the
      // request is judged.
      try {
        op.Executar();
      } catch (const rtl::Exception&) {
      }
      break;
    }
    case TOperacao::Cancelamento: {
      TNFSeCancelarNFSe& op = ws.CancNFSe();
      op.CodigoCancelamento = "1";
      op.MotivoCancelamento = "Erro de digitacao";
      op.CodigoVerificacao = "AB12CD34";
      op.NumeroLote = "7";
      op.Executar();
      break;
    }
    case TOperacao::Substituicao: {
      TNFSeSubstituirNFSe& op = ws.SubNFSe();
      op.NumeroNFSe = "2024123";
      op.CodigoCancelamento = "1";
      op.MotivoCancelamento = "Erro de digitacao";
      try {
        op.Executar();
      } catch (const rtl::Exception&) {
      }
      break;
    }
  }
  ASSERT_EQ(m.Pedidos().size(), 1u);
  std::string dados = m.UltimoDadosMsg();
  if (std::string(c.provedor) == "Centi") dados = XmlDoJsonCenti(m.Pedidos().back().Body);
  std::string assinatura;
  dados = SemAssinaturaSP(dados, &assinatura);
  EXPECT_EQ(dados, Golden(c.golden));
  if (!assinatura.empty()) {
    // RSA-SHA1 of the registration on 8 and the NFS-e number on 12 characters.
    const qvtest::TTempDir& d = m.Dir();
    qvtest::WriteFile(d.File("texto"), "00001234000002024123");
    qvtest::WriteFile(d.File("assinatura.b64"), assinatura + "\n");
    const TResultado r = Executar(
        "cd '" + d.Path() + "' && openssl base64 -d -in assinatura.b64 -out assinatura && "
        "openssl x509 -pubkey -noout -in '" + qvtest::PkiFile("client.pem") + "' > pub.pem && "
        "openssl dgst -sha1 -verify pub.pem -signature assinatura texto");
    EXPECT_TRUE(r.ok) << r.saida;
  }
}

INSTANTIATE_TEST_SUITE_P(Provedores, PedidoDoProvedor, ::testing::ValuesIn(kPedidos),
                         [](const auto& i) {
                           std::string nome =
                               std::string(i.param.provedor) + "_" + std::to_string(i.index);
                           nome.erase(std::remove(nome.begin(), nome.end(), '-'), nome.end());
                           return nome;
                         });

// A golden per provider whose operation refused before: none of them is left out.
TEST(PedidosProprios, CadaProvedorQueRecusavaTemSeuGolden) {
  const std::vector<std::pair<std::string, TOperacao>> esperados = {
      {"IssDSF", TOperacao::ConsultaRps}, {"CTA", TOperacao::ConsultaRps},
      {"Siat", TOperacao::ConsultaRps},   {"SigIss", TOperacao::ConsultaRps},
      {"IssDSF", TOperacao::Substituicao}, {"Siat", TOperacao::Substituicao}};
  std::vector<std::pair<std::string, TOperacao>> todos = esperados;
  for (const char* p : {"IssDSF", "CTA", "Siat", "Infisc", "Infisc-v11", "Governa", "SigIss", "SP",
                        "NotaBlu", "ISSNet", "ISSe", "Tecnos", "Sigep", "ABase", "Centi", "Adm"})
    todos.emplace_back(p, TOperacao::Cancelamento);
  for (const auto& [provedor, operacao] : todos) {
    bool achou = false;
    for (const TCasoPedido& c : kPedidos)
      if (provedor == c.provedor && operacao == c.operacao &&
          rtl::FileExists(Fixture(std::string("ws/pedidos/") + c.golden + ".xml")))
        achou = true;
    EXPECT_TRUE(achou) << provedor;
  }
}

// Each municipal login the request carries stays out of the saved files.
TEST(PedidosProprios, SenhaDaNotaMascaradaNosArquivos) {
  TProvedorTeste m(Conf("SigIss"));
  m.NovaNota();
  m.nfse.Configuracoes().Geral().SetSalvar(true);
  TNFSeCancelarNFSe& op = m.nfse.WebServices().CancNFSe();
  op.MotivoCancelamento = "Erro de digitacao";
  op.Executar();
  ASSERT_NE(m.UltimoDadosMsg().find("<senha>senhaSig</senha>"), std::string::npos);
  const std::string salvo = qvtest::ReadFile(m.Dir().File("salvar/2024123-ped-can.xml"));
  EXPECT_EQ(salvo.find("senhaSig"), std::string::npos) << salvo;
  EXPECT_NE(salvo.find("<senha>********</senha>"), std::string::npos) << salvo;
}

TEST(PedidosProprios, ListaVaziaRecusadaAntesDeEnviar) {
  for (const char* p : {"Infisc", "Governa", "SigIss"}) {
    SCOPED_TRACE(p);
    TProvedorTeste m(Conf(p));
    TNFSeCancelarNFSe& op = m.nfse.WebServices().CancNFSe();
    op.NumeroNFSe = "2024123";
    try {
      op.Executar();
      ADD_FAILURE() << "sent without notes";
    } catch (const rtl::Exception& e) {
      EXPECT_NE(e.Message.find("ERRO: Nenhuma NFS-e carregada ao componente"), std::string::npos)
          << e.Message;
    }
    EXPECT_TRUE(m.Pedidos().empty());
  }
  // The DSF family names the NFS-e the operation was given.
  TProvedorTeste m(Conf("IssDSF"));
  TNFSeCancelarNFSe& op = m.nfse.WebServices().CancNFSe();
  op.NumeroNFSe = "555";
  op.CodigoVerificacao = "ZZ99";
  op.MotivoCancelamento = "Erro de digitacao";
  op.Executar();
  EXPECT_NE(m.UltimoDadosMsg().find("<Lote><Nota Id=\"nota:555\"><InscricaoMunicipalPrestador>1234"
                                    "</InscricaoMunicipalPrestador><NumeroNota>555</NumeroNota>"
                                    "<CodigoVerificacao>ZZ99</CodigoVerificacao>"),
            std::string::npos)
      << m.UltimoDadosMsg();
}

// --- Recorded answers -----------------------------------------------------------------

struct TCasoCancelamento {
  const char* provedor;
  const char* resposta;  // the SOAP body
  bool cancelada;
  const char* mensagem;  // in Msg, "" for none
};

const TCasoCancelamento kRespostas[] = {
    {"IssDSF",
     "<ns1:RetornoCancelamentoNFSe xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Cabecalho>"
     "<CodCidade>6291</CodCidade><Sucesso>true</Sucesso><CPFCNPJRemetente>12345678000195"
     "</CPFCNPJRemetente></Cabecalho><NotasCanceladas><Nota><InscricaoMunicipalPrestador>1234"
     "</InscricaoMunicipalPrestador><NumeroNota>2024123</NumeroNota><CodigoVerificacao>AB12CD34"
     "</CodigoVerificacao></Nota></NotasCanceladas></ns1:RetornoCancelamentoNFSe>",
     true, ""},
    {"CTA",
     "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>false</Sucesso></Cabecalho><Erros><Erro>"
     "<Codigo>1305</Codigo><Descricao>Nota fiscal ja cancelada</Descricao></Erro></Erros>"
     "</RetornoCancelamentoNFSe>",
     false, "Nota fiscal ja cancelada"},
    {"SP",
     "<RetornoCancelamentoNFe xmlns=\"http://www.prefeitura.sp.gov.br/nfe\"><Cabecalho "
     "Versao=\"1\" xmlns=\"\"><Sucesso>false</Sucesso></Cabecalho><Erro xmlns=\"\"><Codigo>1057"
     "</Codigo><Descricao>Assinatura do cancelamento invalida</Descricao><ChaveNFe>"
     "<InscricaoPrestador>1234</InscricaoPrestador><Numero>2024123</Numero></ChaveNFe></Erro>"
     "</RetornoCancelamentoNFe>",
     false, "Assinatura do cancelamento invalida"},
    {"SigIss",
     "<RetornoNota><Resultado>1</Resultado><DescricaoProcesso>Cancelamento</DescricaoProcesso>"
     "<DescricaoErro>OK</DescricaoErro></RetornoNota>",
     true, ""},
    {"Infisc",
     "<resCancelaNFSe><sit>100</sit><CNPJ>12345678000195</CNPJ><chvAcessoNFS-e>"
     "35095022024000000000000000000002024123</chvAcessoNFS-e><dhRecbto>2024-05-10T10:00:00"
     "</dhRecbto><nProt>998</nProt></resCancelaNFSe>",
     true, ""},
    {"Governa",
     "<RetornoLoteCancelamento><InfRetNotCan><FlgRet>F</FlgRet><DesOco>Codigo de verificacao "
     "nao confere</DesOco></InfRetNotCan></RetornoLoteCancelamento>",
     false, "Codigo de verificacao nao confere"},
    {"ISSNet",
     "<CancelarNfseResposta><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse>"
     "<Numero>2024123</Numero><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
     "<InscricaoMunicipal>1234</InscricaoMunicipal></IdentificacaoNfse></InfPedidoCancelamento>"
     "</Pedido><InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>"
     "2024-05-10T10:00:00</DataHora></InfConfirmacaoCancelamento></Confirmacao>"
     "</CancelarNfseResposta>",
     true, ""},
    {"Tecnos",
     "<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>"
     "<MensagemRetorno><Codigo>E79</Codigo><Mensagem>NFS-e ja cancelada</Mensagem><Correcao>"
     "</Correcao></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>",
     false, "NFS-e ja cancelada"},
};

class RespostaDoCancelamento : public ::testing::TestWithParam<TCasoCancelamento> {};

TEST_P(RespostaDoCancelamento, LidaNoResultado) {
  const TCasoCancelamento& c = GetParam();
  TProvedorTeste m(Conf(c.provedor));
  m.NovaNota();
  m.Responder(c.resposta);
  TNFSeCancelarNFSe& op = m.nfse.WebServices().CancNFSe();
  op.CodigoCancelamento = "1";
  op.MotivoCancelamento = "Erro de digitacao";
  EXPECT_EQ(op.Executar(), c.cancelada) << op.Msg();
  ASSERT_NE(op.RetCancNFSe(), nullptr);
  EXPECT_EQ(op.DataHora() > 0 || op.RetCancNFSe()->InfCanc().Sucesso == "S" ||
                rtl::UpperCase(op.RetCancNFSe()->InfCanc().Sucesso) == "TRUE",
            c.cancelada);
  if (*c.mensagem)
    EXPECT_NE(op.Msg().find(c.mensagem), std::string::npos) << op.Msg();
  else
    EXPECT_EQ(op.Msg(), "");
}

INSTANTIATE_TEST_SUITE_P(Provedores, RespostaDoCancelamento, ::testing::ValuesIn(kRespostas),
                         [](const auto& i) { return std::string(i.param.provedor); });

// The DSF answer's note is read into the note asked for.
TEST(RespostaDaConsultaRps, NFSeDoIssDSFLida) {
  TProvedorTeste m(Conf("IssDSF"));
  m.NovaNota();
  m.Responder("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho>"
              "<NotasConsultadas><Nota><NumeroNota>2024123</NumeroNota><CodigoVerificacao>AB12CD34"
              "</CodigoVerificacao><NumeroRPS>12</NumeroRPS><SerieRPS>A</SerieRPS><DataProcessamento>"
              "2024-03-16T08:00:00</DataProcessamento></Nota></NotasConsultadas>"
              "</RetornoConsulta>");
  try {
    EXPECT_TRUE(m.nfse.WebServices().ConsultaNFSeporRps("12", "A", "1", "7"));
  } catch (const rtl::Exception& e) {
    FAIL() << typeid(e).name() << ": " << e.Message;
  }
  EXPECT_EQ(m.Pedidos().size(), 1u);
  const TNFSe& n = m.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Numero, "2024123");
  EXPECT_EQ(n.CodigoVerificacao, "AB12CD34");
}

// --- SP's answer to a single RPS --------------------------------------------------------

std::string RetornoEnvioRPS(const std::string& sucesso, const std::string& resto) {
  return "<RetornoEnvioRPS xmlns=\"http://www.prefeitura.sp.gov.br/nfe\"><Cabecalho Versao=\"1\" "
         "xmlns=\"\"><Sucesso>" + sucesso + "</Sucesso></Cabecalho>" + resto + "</RetornoEnvioRPS>";
}

TEST(RespostaRpsSP, LidaComoALoteDoLote) {
  TretEnvLote r;
  r.Provedor = proSP;
  r.Leitor().SetArquivo(RetornoEnvioRPS(
      "true", "<ChaveNFeRPS xmlns=\"\"><ChaveNFe><InscricaoPrestador>1234</InscricaoPrestador>"
              "<NumeroNFe>2024123</NumeroNFe><CodigoVerificacao>AB12CD34</CodigoVerificacao>"
              "</ChaveNFe><ChaveRPS><InscricaoPrestador>1234</InscricaoPrestador><SerieRPS>A"
              "</SerieRPS><NumeroRPS>12</NumeroRPS></ChaveRPS></ChaveNFeRPS><Alerta xmlns=\"\">"
              "<Codigo>203</Codigo><Descricao>Aliquota divergente</Descricao></Alerta>"));
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.InfRec().Sucesso, "true");
  ASSERT_EQ(r.InfRec().ListaChaveNFeRPS.Count(), 1);
  const TChaveNFeRPS& k = r.InfRec().ListaChaveNFeRPS.Items(0).ChaveNFeRPS;
  EXPECT_EQ(k.Numero, "2024123");
  EXPECT_EQ(k.CodigoVerificacao, "AB12CD34");
  EXPECT_EQ(k.NumeroRPS, "12");
  ASSERT_EQ(r.InfRec().MsgRetorno.Count(), 1);
  EXPECT_EQ(r.InfRec().MsgRetorno.Items(0).Codigo, "203");

  // Neither SP answer: not read, and said so.
  TretEnvLote outro;
  outro.Provedor = proSP;
  outro.Leitor().SetArquivo("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho>"
                            "</RetornoConsulta>");
  EXPECT_FALSE(outro.LerXml());
}

TEST(RespostaRpsSP, NumeroDaNFSeVaiParaANota) {
  TConfProvedor c = Simples("SP", "");
  TProvedorTeste m(c);
  m.nfse.NotasFiscais().SetLayouts(EscritorGravado("<RPS><ChaveRPS><NumeroRPS>12</NumeroRPS>"
                                                   "</ChaveRPS></RPS>"),
                                   LeitorNumero());
  m.NovaNota(false);
  TNFSeGerarNFSe& op = m.nfse.WebServices().GerarNFSe();
  m.Responder(RetornoEnvioRPS(
      "true", "<ChaveNFeRPS xmlns=\"\"><ChaveNFe><InscricaoPrestador>1234</InscricaoPrestador>"
              "<NumeroNFe>2024123</NumeroNFe><CodigoVerificacao>AB12CD34</CodigoVerificacao>"
              "</ChaveNFe></ChaveNFeRPS>"));
  ASSERT_TRUE(op.Executar()) << op.Msg();
  const TNFSe& n = m.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Numero, "2024123");
  EXPECT_EQ(n.CodigoVerificacao, "AB12CD34");

  // Refused: its error is the message.
  m.Responder(RetornoEnvioRPS("false", "<Erro xmlns=\"\"><Codigo>1206</Codigo><Descricao>RPS ja "
                                       "convertido</Descricao></Erro>"));
  EXPECT_FALSE(op.Executar());
  EXPECT_NE(op.Msg().find("RPS ja convertido"), std::string::npos) << op.Msg();

  // An answer of neither form fails with its cause, never as an empty success.
  m.Responder("<Outra/>");
  EXPECT_FALSE(op.Executar());
  EXPECT_NE(op.Msg().find("não reconhecida"), std::string::npos) << op.Msg();
}

}  // namespace
}  // namespace nfse_legacy::teste
