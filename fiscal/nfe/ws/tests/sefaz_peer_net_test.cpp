// The local tax authority (tests/peers/sefaz_peer.h) seen from a plain HTTPS client: what it
// refuses, what it answers, and that every answer is valid against the official schema of
// its reply. The notes and events are signed here with xmlsec1 and the test PKI.
#include "tests/peers/sefaz_peer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "fiscal/core/dfe.h"
#include "platform/net/http_client.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kWsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr const char* kNFe = "http://www.portalfiscal.inf.br/nfe";

std::string CampoSefazPeer(const std::string& xml, const std::string& tag, size_t de = 0) {
  const size_t a = xml.find("<" + tag + ">", de);
  if (a == std::string::npos) return "";
  const size_t b = a + tag.size() + 2;
  return xml.substr(b, xml.find("</" + tag + ">", b) - b);
}

void Substituir(std::string& t, const std::string& de, const std::string& por) {
  for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + por.size()))
    t.replace(p, de.size(), por);
}

// Modulus 11 with weights 2 to 9 from the right, as the layout defines the key's digit.
std::string ComDigitoSefazPeer(const std::string& k43) {
  int soma = 0, peso = 2;
  for (size_t i = k43.size(); i-- > 0;) {
    soma += (k43[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  return k43 + char('0' + (soma % 11 < 2 ? 0 : 11 - soma % 11));
}

class SefazPeer : public ::testing::Test {
protected:
  void SetUp() override {
    if (qvtest::SchemasDir().empty()) GTEST_SKIP() << "schemas folder not found";
    peer_ = std::make_unique<qvtest::TSefazPeer>();
  }

  // Runs a tool; its exit code (output into `saida`).
  int Rodar(const std::string& comando, std::string& saida) {
    const std::string out = dir_.File("tool.out");
    const int rc = std::system(("(" + comando + ") >'" + out + "' 2>&1").c_str());
    saida = qvtest::ReadFile(out);
    return rc;
  }

  // The element of `xml` marked by `idElemento` signed with the test company's key.
  std::string Assinar(const std::string& xml, const std::string& idElemento) {
    qvtest::WriteFile(dir_.File("a.xml"), xml);
    std::string saida;
    EXPECT_EQ(Rodar("xmlsec1 --sign --privkey-pem " + qvtest::PkiFile("client.key") + "," +
                        qvtest::PkiFile("client.pem") + " --id-attr:Id " + idElemento +
                        " --output '" + dir_.File("s.xml") + "' '" + dir_.File("a.xml") + "'",
                    saida),
              0)
        << saida;
    std::string s = qvtest::ReadFile(dir_.File("s.xml"));
    return s.substr(s.find("?>") + 2 + (s[s.find("?>") + 2] == '\n'));
  }

  // A signed NF-e of number nNF; its key in `chave`.
  std::string Nota(int nNF, std::string& chave) {
    std::string t = qvtest::ReadFile(qvtest::FixturePath("nfe/sefaz/distribuicao-nfe.xml"));
    char numero[16];
    std::snprintf(numero, sizeof numero, "%09d", nNF);
    chave = ComDigitoSefazPeer(std::string("352405112223330001815500") + "1" + numero + "1" + "12345678");
    for (auto [de, por] : {std::pair<std::string, std::string>{"{{chNFe}}", chave},
                           {"{{Id}}", "NFe" + chave},
                           {"{{cNF}}", "12345678"},
                           {"{{nNF}}", std::to_string(nNF)},
                           {"{{dhEmi}}", "2024-05-10T10:00:00-03:00"},
                           {"{{cDV}}", chave.substr(43)},
                           {"{{tpAmb}}", "2"},
                           {"{{tagDest}}", "CNPJ"},
                           {"{{dest}}", "12345678000195"}})
      Substituir(t, de, por);
    return Assinar(t, "infNFe");
  }

  net::THttpResponse Enviar(const std::string& servico, const std::string& operacao,
                            const std::string& corpo, bool comCertificado = true) {
    net::THttpOptions o;
    o.CaFile = qvtest::PkiFile("ca.pem");
    if (comCertificado) {
      o.ClientPfx = qvtest::ReadFile(qvtest::PkiFile("client.pfx"));
      o.ClientPassword = qvtest::kPkiPassword;
    }
    net::THttpRequest r;
    r.Method = "POST";
    r.Url = peer_->Url(std::string("/ws/") + servico + ".asmx");
    r.Headers = {{"Content-Type", std::string("application/soap+xml; charset=utf-8; action=\"") +
                                      kWsdl + servico + "/" + operacao + "\""}};
    r.Body =
        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
        "<soap12:Body>" +
        corpo + "</soap12:Body></soap12:Envelope>";
    return net::THttpClient().Send(r, o);
  }

  // The reply message inside nfeResultMsg, checked against its official schema.
  std::string Pedir(const std::string& servico, const std::string& operacao,
                    const std::string& mensagem, const std::string& schemaResposta,
                    const std::string& corpo = "nfeDadosMsg",
                    const std::string& resultado = "nfeResultMsg") {
    const net::THttpResponse r =
        Enviar(servico, operacao,
               "<" + corpo + " xmlns=\"" + kWsdl + servico + "\">" + mensagem + "</" + corpo + ">");
    EXPECT_EQ(r.Status, 200) << r.Body;
    const size_t a = r.Body.find('>', r.Body.find("<" + resultado)) + 1;
    const std::string xml = r.Body.substr(a, r.Body.find("</" + resultado + ">") - a);
    qvtest::WriteFile(dir_.File("r.xml"), xml);
    std::string saida;
    EXPECT_EQ(Rodar("xmllint --noout --schema '" + qvtest::SchemasDir() + "/nfe/" + schemaResposta +
                        "' '" + dir_.File("r.xml") + "'",
                    saida),
              0)
        << saida << xml;
    return xml;
  }

  std::string Lote(const std::string& nota, bool sincrono) {
    return std::string("<enviNFe versao=\"4.00\" xmlns=\"") + kNFe +
           "\"><idLote>1</idLote><indSinc>" + (sincrono ? "1" : "0") + "</indSinc>" + nota +
           "</enviNFe>";
  }

  std::string ConsultaProtocolo(const std::string& chave) {
    return Pedir("NFeConsultaProtocolo4", "nfeConsultaNF",
                 std::string("<consSitNFe versao=\"4.00\" xmlns=\"") + kNFe +
                     "\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + chave +
                     "</chNFe></consSitNFe>",
                 "4.00-PL_010d/retConsSitNFe_v4.00.xsd");
  }

  qvtest::TTempDir dir_;
  std::unique_ptr<qvtest::TSefazPeer> peer_;
};

const char* kStatus =
    "<consStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
    "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";

TEST_F(SefazPeer, RecusaConexaoSemCertificadoDoCliente) {
  EXPECT_THROW(Enviar("NFeStatusServico4", "nfeStatusServicoNF",
                      std::string("<nfeDadosMsg xmlns=\"") + kWsdl + "NFeStatusServico4\">" +
                          kStatus + "</nfeDadosMsg>",
                      false),
               net::ENetError);
  EXPECT_TRUE(peer_->Requests().empty());
}

TEST_F(SefazPeer, IniDeServicosLevaTodoEstadoAoPeer) {
  dfe::TRUViDFe c;
  c.Configuracoes().WebServices().Params().SetText(peer_->ServicosIni());
  struct Caso {
    const char *modelo, *uf, *servico, *caminho;
    dfe::TRUViTipoAmbiente amb;
  };
  const Caso kCasos[] = {
      {"NFe", "SP", "NfeStatusServico", "/ws/NFeStatusServico4.asmx", dfe::taHomologacao},
      {"NFCe", "AM", "NfeAutorizacao", "/ws/NFeAutorizacao4.asmx", dfe::taProducao},
      {"NFe", "AN", "NFeDistribuicaoDFe", "/ws/NFeDistribuicaoDFe.asmx", dfe::taHomologacao},
      {"NFe", "SVC-RS", "RecepcaoEvento", "/ws/NFeRecepcaoEvento4.asmx", dfe::taHomologacao},
      {"NFCe", "RJ", "URL-QRCode", "/nfce/qrcode", dfe::taHomologacao},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(std::string(k.modelo) + "_" + k.uf + " " + k.servico);
    double versao = 4;
    std::string url, servico, acao;
    c.LerServicoDeParams(k.modelo, k.uf, k.amb, k.servico, versao, url, servico, acao);
    EXPECT_EQ(url, peer_->Url(k.caminho));
  }
}

TEST_F(SefazPeer, StatusEmOperacao107) {
  const std::string r = Pedir("NFeStatusServico4", "nfeStatusServicoNF", kStatus,
                              "4.00-PL_010d/retConsStatServ_v4.00.xsd");
  EXPECT_EQ(CampoSefazPeer(r, "cStat"), "107");
  EXPECT_EQ(CampoSefazPeer(r, "cUF"), "35");
  EXPECT_TRUE(std::regex_match(CampoSefazPeer(r, "dhRecbto"),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d-03:00)")));
  ASSERT_EQ(peer_->RequestsTo("NFeStatusServico4").size(), 1u);
  EXPECT_EQ(peer_->Requests()[0].CStat, 107);
}

TEST_F(SefazPeer, MensagemForaDoSchemaRecebe225) {
  struct Caso {
    const char* servico;
    const char* operacao;
    const char* mensagem;
    const char* schema;
  };
  const Caso kCasos[] = {
      {"NFeStatusServico4", "nfeStatusServicoNF",  // cUF missing
       "<consStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
       "<xServ>STATUS</xServ></consStatServ>",
       "4.00-PL_010d/retConsStatServ_v4.00.xsd"},
      {"NFeRetAutorizacao4", "nfeRetAutorizacaoLote",  // a receipt of 14 digits
       "<consReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
       "<nRec>35100000000001</nRec></consReciNFe>",
       "4.00-PL_010d/retConsReciNFe_v4.00.xsd"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.servico);
    EXPECT_EQ(CampoSefazPeer(Pedir(c.servico, c.operacao, c.mensagem, c.schema), "cStat"), "225");
    EXPECT_FALSE(peer_->RequestsTo(c.servico).back().Detail.empty());
  }
}

TEST_F(SefazPeer, LoteAssincronoDepoisDuplicidadeZipadaEConsulta) {
  std::string chave;
  const std::string nota = Nota(501, chave);
  const std::string digest = CampoSefazPeer(nota, "DigestValue");
  peer_->SetReceiptQueriesInProcessing(1);

  const std::string recibo = Pedir("NFeAutorizacao4", "nfeAutorizacaoLote", Lote(nota, false),
                                   "4.00-PL_010d/retEnviNFe_v4.00.xsd");
  ASSERT_EQ(CampoSefazPeer(recibo, "cStat"), "103");
  const std::string nRec = CampoSefazPeer(recibo, "nRec");
  const std::string consulta = std::string("<consReciNFe versao=\"4.00\" xmlns=\"") + kNFe +
                               "\"><tpAmb>2</tpAmb><nRec>" + nRec + "</nRec></consReciNFe>";
  const char* kRet = "4.00-PL_010d/retConsReciNFe_v4.00.xsd";
  EXPECT_EQ(CampoSefazPeer(Pedir("NFeRetAutorizacao4", "nfeRetAutorizacaoLote", consulta, kRet), "cStat"),
            "105");
  const std::string lote = Pedir("NFeRetAutorizacao4", "nfeRetAutorizacaoLote", consulta, kRet);
  EXPECT_EQ(CampoSefazPeer(lote, "cStat"), "104");
  const size_t prot = lote.find("<protNFe");
  ASSERT_NE(prot, std::string::npos);
  EXPECT_EQ(CampoSefazPeer(lote, "cStat", prot), "100");
  EXPECT_EQ(CampoSefazPeer(lote, "chNFe", prot), chave);
  EXPECT_EQ(CampoSefazPeer(lote, "digVal", prot), digest);
  const std::string nProt = CampoSefazPeer(lote, "nProt", prot);
  EXPECT_TRUE(std::regex_match(nProt, std::regex(R"(\d{15})"))) << nProt;

  // The same note again, synchronous and zipped: 204 naming the first lot's receipt.
  qvtest::WriteFile(dir_.File("lote.xml"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Lote(nota, true));
  std::string zip;
  ASSERT_EQ(Rodar("gzip -c '" + dir_.File("lote.xml") + "' | base64 -w0", zip), 0);
  const std::string dup = Pedir("NFeAutorizacao4", "nfeAutorizacaoLoteZip", zip,
                                "4.00-PL_010d/retEnviNFe_v4.00.xsd", "nfeDadosMsgZip");
  EXPECT_EQ(CampoSefazPeer(dup, "cStat"), "104");
  EXPECT_EQ(CampoSefazPeer(dup, "cStat", dup.find("<protNFe")), "204");
  EXPECT_NE(dup.find("[nRec:" + nRec + "]"), std::string::npos) << dup;

  const std::string sit = ConsultaProtocolo(chave);
  EXPECT_EQ(CampoSefazPeer(sit, "cStat"), "100");
  EXPECT_EQ(CampoSefazPeer(sit, "nProt"), nProt);
}

TEST_F(SefazPeer, RespostaPerdidaDeixaNotaAutorizadaParaAConsulta) {
  std::string chave;
  const std::string nota = Nota(502, chave);
  peer_->DropNextLotReply();
  EXPECT_THROW(Enviar("NFeAutorizacao4", "nfeAutorizacaoLote",
                      std::string("<nfeDadosMsg xmlns=\"") + kWsdl + "NFeAutorizacao4\">" +
                          Lote(nota, true) + "</nfeDadosMsg>"),
               net::ENetError);
  EXPECT_EQ(CampoSefazPeer(ConsultaProtocolo(chave), "cStat"), "100");
}

TEST_F(SefazPeer, CancelamentoRegistradoEConsultaCancelada) {
  std::string chave;
  const std::string nota = Nota(503, chave);
  const std::string autorizada = Pedir("NFeAutorizacao4", "nfeAutorizacaoLote", Lote(nota, true),
                                       "4.00-PL_010d/retEnviNFe_v4.00.xsd");
  const std::string nProt = CampoSefazPeer(autorizada, "nProt");
  ASSERT_FALSE(nProt.empty()) << autorizada;

  const std::string id = "ID110111" + chave + "01";
  std::string evento =
      std::string("<envEvento versao=\"1.00\" xmlns=\"") + kNFe +
      "\"><idLote>7</idLote><evento versao=\"1.00\"><infEvento Id=\"" + id +
      "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + chave +
      "</chNFe><dhEvento>2024-05-10T11:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
      "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
      "<descEvento>Cancelamento</descEvento><nProt>" +
      nProt + "</nProt><xJust>Cancelamento por erro de digitacao</xJust></detEvento></infEvento>";
  std::string assinatura =
      qvtest::ReadFile(qvtest::FixturePath("nfe/sefaz/distribuicao-evento.xml"));
  assinatura = assinatura.substr(assinatura.find("<Signature"));
  Substituir(assinatura, "{{Id}}", id);
  evento =
      Assinar(evento + assinatura.substr(0, assinatura.find("</evento>")) + "</evento></envEvento>",
              "infEvento");
  const char* kRet = "evento-cancelamento-1.00/retEnvEventoCancNFe_v1.00.xsd";
  const std::string r = Pedir("NFeRecepcaoEvento4", "nfeRecepcaoEvento", evento, kRet);
  EXPECT_EQ(CampoSefazPeer(r, "cStat"), "128");
  EXPECT_EQ(CampoSefazPeer(r, "cStat", r.find("<retEvento")), "135");
  // Sent twice, the same event is a duplicate.
  const std::string de_novo = Pedir("NFeRecepcaoEvento4", "nfeRecepcaoEvento", evento, kRet);
  EXPECT_EQ(CampoSefazPeer(de_novo, "cStat", de_novo.find("<retEvento")), "573");

  const std::string sit = ConsultaProtocolo(chave);
  EXPECT_EQ(CampoSefazPeer(sit, "cStat"), "101");
  EXPECT_NE(sit.find("<procEventoNFe"), std::string::npos);
}

TEST_F(SefazPeer, DistribuicaoEntregaDocumentosCompactadosValidos) {
  const std::string r = Pedir(
      "NFeDistribuicaoDFe", "nfeDistDFeInteresse",
      std::string("<nfeDadosMsg><distDFeInt versao=\"1.01\" xmlns=\"") + kNFe +
          "\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>12345678000195</CNPJ><distNSU><ultNSU>"
          "000000000000000</ultNSU></distNSU></distDFeInt></nfeDadosMsg>",
      "distdfe-1.01/retDistDFeInt_v1.01.xsd", "nfeDistDFeInteresse", "nfeDistDFeInteresseResult");
  EXPECT_EQ(CampoSefazPeer(r, "cStat"), "138");
  const std::regex doc(R"re(<docZip NSU="(\d{15})" schema="([^"]+)">([^<]+)</docZip>)re");
  int n = 0;
  for (std::sregex_iterator i(r.begin(), r.end(), doc), fim; i != fim; ++i, ++n) {
    const std::string schema = (*i)[2];
    SCOPED_TRACE(schema);
    qvtest::WriteFile(dir_.File("doc.b64"), (*i)[3]);
    std::string saida;
    ASSERT_EQ(
        Rodar("base64 -d '" + dir_.File("doc.b64") + "' | gunzip > '" + dir_.File("doc.xml") + "'",
              saida),
        0);
    const std::map<std::string, std::string> kPastas = {
        {"resNFe_v1.01.xsd", "distdfe-1.01/"},
        {"resEvento_v1.01.xsd", "distdfe-1.01/"},
        {"procNFe_v4.00.xsd", "4.00-PL_010d/"},
        {"procEventoNFe_v1.00.xsd", "evento-generico-1.00/"}};
    ASSERT_EQ(kPastas.count(schema), 1u);
    const std::string pasta = kPastas.at(schema);
    EXPECT_EQ(Rodar("xmllint --noout --schema '" + qvtest::SchemasDir() + "/nfe/" + pasta + schema +
                        "' '" + dir_.File("doc.xml") + "'",
                    saida),
              0)
        << saida;
  }
  EXPECT_EQ(n, 4);
  EXPECT_EQ(CampoSefazPeer(r, "ultNSU"), "000000000000004");
}

}  // namespace
