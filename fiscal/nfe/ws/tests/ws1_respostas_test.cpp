// How the lot and protocol-query services judge an authority's answer, without an authority:
// each exchange is answered at the component's OnTransmit from the request it carries. A
// synchronous lot answered with a receipt is followed to its result, and a protocol query
// answered about another key attaches nothing to the note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/tests/nfe_componente_teste.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {


constexpr const char* kEnvelope =
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
    "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/servico\">";
constexpr const char* kFimEnvelope = "</nfeResultMsg></soap:Body></soap:Envelope>";

// The text of the first element `tag`.
std::string Campo(const std::string& xml, const std::string& tag) {
  const size_t inicio = xml.find("<" + tag + ">");
  if (inicio == std::string::npos) return "";
  const size_t de = inicio + tag.size() + 2;
  return xml.substr(de, xml.find("</" + tag + ">", de) - de);
}

// Modulus 11 with weights 2 to 9 from the right, as the layout defines the key's digit.
std::string ComDigito(const std::string& k43) {
  int soma = 0, peso = 2;
  for (size_t i = k43.size(); i-- > 0;) {
    soma += (k43[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  return k43 + char('0' + (soma % 11 < 2 ? 0 : 11 - soma % 11));
}

// The protocol element of an authorised note, as the 4.00 replies carry it.
std::string ProtocoloWs1Respostas(const std::string& chave, const std::string& digest) {
  return "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000077\"><tpAmb>2</tpAmb>"
         "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
         chave +
         "</chNFe><dhRecbto>2024-05-10T10:31:00-03:00</dhRecbto><nProt>135240000000077</nProt>"
         "<digVal>" +
         digest +
         "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
         "</protNFe>";
}

class Respostas : public ::testing::Test {
protected:
  void SetUp() override {
    // Every request is checked against its official schema before it leaves.
    QV_REQUIRE_SCHEMAS();
    teste::Configurar(nfe_, tmp_.Path());
    nfe_.Configuracoes().WebServices().SetAguardarConsultaRet(0);
  }

  qvtest::TTempDir tmp_;
  TRUViNFe nfe_;
};

TEST_F(Respostas, LoteSincronoRespondidoComReciboSegueOReciboAteOProtocolo) {
  NotaFiscal& nota = teste::NovaNota(nfe_, 1);
  std::vector<std::string> enviados;
  nfe_.SetOnTransmit([&](const std::string& dados, const std::string&, const std::string&,
                         const std::string&, std::string& resposta, int& http, int& interno) {
    enviados.push_back(dados);
    http = 200;
    interno = 0;
    if (dados.find("<enviNFe") != std::string::npos) {
      // The lot asked for a synchronous answer; the authority received it for processing.
      resposta = std::string(kEnvelope) +
                 "<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                 "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>103</cStat>"
                 "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                 "<dhRecbto>2024-05-10T10:30:58-03:00</dhRecbto><infRec>"
                 "<nRec>351000000000077</nRec><tMed>1</tMed></infRec></retEnviNFe>" +
                 kFimEnvelope;
      return;
    }
    resposta = std::string(kEnvelope) +
               "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
               "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000000077</nRec>"
               "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
               "<dhRecbto>2024-05-10T10:31:01-03:00</dhRecbto>" +
               ProtocoloWs1Respostas(nota.NumID(), nota.NFe().signature.DigestValue) + "</retConsReciNFe>" +
               kFimEnvelope;
  });

  EXPECT_EQ(teste::Erro([&] { nfe_.WebServices().Envia(1, true); }), "(nenhum erro)");
  ASSERT_EQ(enviados.size(), 2u);
  EXPECT_EQ(Campo(enviados[0], "indSinc"), "1");
  EXPECT_EQ(nfe_.WebServices().Enviar().Recibo(), "351000000000077");
  EXPECT_NE(enviados[1].find("<consReciNFe"), std::string::npos);
  EXPECT_EQ(Campo(enviados[1], "nRec"), "351000000000077");
  EXPECT_EQ(nfe_.WebServices().Retorno().cStat(), 100);
  EXPECT_TRUE(nota.Confirmada());
  EXPECT_EQ(nota.NFe().procNFe.nProt, "135240000000077");
  EXPECT_NE(nota.XMLOriginal().find("<nfeProc"), std::string::npos);
}

TEST_F(Respostas, ConsultaSoTomaOProtocoloDaChaveConsultada) {
  NotaFiscal& nota = teste::NovaNota(nfe_, 2);
  nota.GerarXML();
  const std::string chave = nota.NumID();
  ASSERT_EQ(chave.size(), 44u);
  // Another note of the same issuer and series: number 999.
  const std::string outra = ComDigito(chave.substr(0, 25) + "000000999" + chave.substr(34, 9));
  ASSERT_NE(outra, chave);
  // Only the key decides here, not the digest.
  nfe_.Configuracoes().Geral().SetValidarDigest(false);

  struct Caso {
    const char* nome;
    std::string chaveRaiz, chaveProtocolo;
    bool aceita;
  };
  const Caso kCasos[] = {
      {"a da nota", chave, chave, true},
      {"protocolo de outra chave", chave, outra, false},
      {"resposta de outra chave", outra, chave, false},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    nota.NFe().procNFe = TProcDFe();
    nota.GerarXML();
    nfe_.SetOnTransmit([&](const std::string&, const std::string&, const std::string&,
                           const std::string&, std::string& resposta, int& http, int& interno) {
      resposta = std::string(kEnvelope) +
                 "<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                 "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>100</cStat>"
                 "<xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>35</cUF>"
                 "<dhRecbto>2024-05-12T08:00:00-03:00</dhRecbto><chNFe>" +
                 c.chaveRaiz + "</chNFe>" + ProtocoloWs1Respostas(c.chaveProtocolo, "AAAA") +
                 "</retConsSitNFe>" + kFimEnvelope;
      http = 200;
      interno = 0;
    });
    const std::string erro = teste::Erro([&] { nfe_.Consultar(); });
    if (c.aceita) {
      EXPECT_EQ(erro, "(nenhum erro)");
    } else {
      EXPECT_TRUE(rtl::StartsStr("Retorno inválido do webservice (consulta da NF-e): chave " +
                                     outra,
                                 erro))
          << erro;
    }
    EXPECT_EQ(nota.Confirmada(), c.aceita);
    EXPECT_EQ(nota.NFe().procNFe.nProt.empty(), !c.aceita);
    EXPECT_EQ(nota.XMLOriginal().find("<nfeProc") != std::string::npos, c.aceita);
  }
}

}  // namespace
}  // namespace nfe
