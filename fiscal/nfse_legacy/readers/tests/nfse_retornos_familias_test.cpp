// The list-answer reader on the answers of the families with layouts of their own: each
// answer as its provider returns it (recorded NFS-e documents inside their answer groups, and
// the message forms of each provider), with the entries and messages it yields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

// A recorded document without its XML declaration, to be put inside an answer.
std::string DocumentoGravado(const std::string& arquivo) {
  const std::string texto = qvtest::ReadFile(teste::Fixture(arquivo));
  const std::size_t fim = texto.find("?>");
  return fim == std::string::npos ? texto : texto.substr(fim + 2);
}

struct MensagemEsperada {
  std::string codigo, texto;
};

struct CasoFamilia {
  const char* nome;
  TnfseProvedor provedor;
  std::string resposta;
  bool resultado;
  std::vector<std::string> numeros;  // of the entries, in order
  std::vector<MensagemEsperada> mensagens;
};

std::vector<CasoFamilia> CasosFamilias() {
  const std::string soapEnvelope =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
  const std::string soapFim = "</s:Body></s:Envelope>";
  std::string nota2 = DocumentoGravado("rps_assessorpublico.xml");
  nota2.replace(nota2.find("<COD>501</COD>"), 14, "<COD>502</COD>");
  return {
      {"EL lista", proEL, DocumentoGravado("nfse_el_lista.xml"), true, {"2021000045"}, {}},
      {"EL mensagens", proEL,
       "<retorno><mensagens>RPS 88 já importado</mensagens><mensagens>Lote &amp; RPS</mensagens>"
       "</retorno>",
       true, {}, {{"", "RPS 88 já importado"}, {"", "Lote & RPS"}}},
      {"Equiplano por RPS", proEquiplano, DocumentoGravado("nfse_equiplano_nfse.xml"), true, {"555"}, {}},
      {"IPM nota", proIPM, DocumentoGravado("nfse_ipm.xml"), true, {"321"}, {}},
      {"IPM sucesso", proIPM,
       "<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem><numero_nfse>77"
       "</numero_nfse><data_nfse>05/03/2021</data_nfse><hora_nfse>09:00:00</hora_nfse>"
       "<codigo_autenticidade>QW12</codigo_autenticidade>"
       "<situacao_descricao_nfse>Cancelada</situacao_descricao_nfse></retorno>",
       true, {"77"}, {}},
      {"IPM mensagens", proIPM,
       "<retorno><mensagem><codigo>00034 - Tomador inválido</codigo><codigo>00120 - Item sem "
       "alíquota</codigo></mensagem></retorno>",
       true, {}, {{"00034", "00034 - Tomador inválido"}, {"00120", "00120 - Item sem alíquota"}}},
      {"IPM cidade", proIPM,
       "Nao foi encontrado na tb.dcarq.unico a cidade(codmun) do Usuario: 8179", true, {},
       {{"00002", "Usuário e/ou senha informados são inválidos"}}},
      {"IPM texto", proIPM, "Erro interno", true, {}, {{"", "Erro interno"}}},
      {"CONAM nota", proCONAM, DocumentoGravado("nfse_conam.xml"), true, {"1234"}, {}},
      {"CONAM mensagens", proCONAM,
       "<Sdt_consultanotasprotocoloout xmlns=\"NFe\"><Messages><Message><Id>E10</Id><Type>1"
       "</Type><Description>Protocolo inexistente</Description></Message></Messages>"
       "</Sdt_consultanotasprotocoloout>",
       true, {}, {{"E10", "Protocolo inexistente"}}},
      {"SMARAPD", proSMARAPD, DocumentoGravado("nfse_smarapd.xml"), true, {"774"}, {}},
      {"SigIss nota", proSigIss, DocumentoGravado("nfse_sigiss.xml"), true, {"345"}, {}},
      {"SigIss gerada", proSigIss,
       soapEnvelope + "<RetornoNota><Resultado>1</Resultado><Nota>346</Nota><LinkImpressao>"
       "https://nfe.example.gov.br/imp?n=346&amp;c=1</LinkImpressao></RetornoNota>" + soapFim,
       true, {"346"}, {}},
      {"SigIss erro", proSigIss,
       "<RetornoNota><Resultado>0</Resultado></RetornoNota><DescricaoErros><item><id>12</id>"
       "<DescricaoProcesso>Validação</DescricaoProcesso><DescricaoErro>CNPJ inválido"
       "</DescricaoErro></item></DescricaoErros>",
       false, {}, {{"12", "Validação: CNPJ inválido"}}},
      {"SigIss inexistente", proSigIss, "<RetornoNota><Resultado>0</Resultado></RetornoNota>",
       false, {}, {{"0", "Nota Não Existe"}}},
      {"AssessorPublico notas", proAssessorPublico,
       "<NFSE><NOTAS>" + DocumentoGravado("rps_assessorpublico.xml") + nota2 + "</NOTAS></NFSE>", true,
       {"501", "502"}, {}},
      {"AssessorPublico inconsistência", proAssessorPublico,
       "<NFSE><INCONSISTENCIA><ERRO>Inscrição não encontrada</ERRO><ERRO>Mês &lt;01&gt; fechado"
       "</ERRO></INCONSISTENCIA></NFSE>",
       true, {}, {{"", "Inscrição não encontrada"}, {"", "Mês <01> fechado"}}},
      {"EgoverneISS emitida", proEgoverneISS,
       soapEnvelope + "<EmitirResponse xmlns=\"http://tempuri.org/\"><EmitirResult>"
       "<a:Autenticador>AB12CD</a:Autenticador><a:Erro>false</a:Erro><a:Link>"
       "https://nfse.example.gov.br/v?a=AB12CD</a:Link><a:MensagemErro/><a:Numero>99</a:Numero>"
       "</EmitirResult></EmitirResponse>" + soapFim,
       true, {"99"}, {}},
      {"EgoverneISS erro", proEgoverneISS,
       "<EmitirResponse><EmitirResult><Erro>true</Erro><MensagemErro>Tomador sem endereço"
       "</MensagemErro></EmitirResult></EmitirResponse>",
       true, {}, {{"Erro", "Tomador sem endereço"}}},
      {"WebFisco", proWebFisco,
       "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:tns=\"urn:webfisco\">"
       "<SOAP-ENV:Body><ns1:EnvNfeResponse xmlns:ns1=\"urn:webfisco\"><return>"
       "<item xsi:type=\"tns:EnvNfe\"><okk xsi:type=\"xsd:string\">OK</okk></item>"
       "<item xsi:type=\"tns:Outro\"><okk>ignorado</okk></item>"
       "<item xsi:type=\"tns:EnvNfe\"><okk xsi:type=\"xsd:string\">RPS duplicado</okk></item>"
       "</return></ns1:EnvNfeResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>",
       true, {}, {{"A0000", "OK"}, {"Erro", "RPS duplicado"}}},
      {"GeisWeb", proGeisWeb,
       "<ConsultaLoteRpsResposta xmlns=\"http://www.geisweb.net.br/xsd/envio_lote_rps.xsd\">"
       "<Msg><Erro>E01</Erro><Status>Lote não encontrado</Status></Msg><Msg><Erro>E02</Erro>"
       "<Status>CNPJ divergente</Status></Msg></ConsultaLoteRpsResposta>",
       true, {}, {{"E01", "Lote não encontrado"}, {"E02", "CNPJ divergente"}}},
  };
}

TEST(RetornoListaNFSeFamilias, EntriesAndMessagesOfEachProvider) {
  for (const CasoFamilia& c : CasosFamilias()) {
    SCOPED_TRACE(c.nome);
    TRetornoNFSe r;
    r.Provedor = c.provedor;
    r.PathIniCidades = teste::Fixture("");
    r.Leitor().SetArquivo(c.resposta);
    EXPECT_EQ(r.LerXml(), c.resultado);
    const TListaNFSe& lista = r.ListaNFSe();
    ASSERT_EQ(lista.CompNFSe.Count(), static_cast<int>(c.numeros.size()));
    for (std::size_t k = 0; k < c.numeros.size(); ++k)
      EXPECT_EQ(lista.CompNFSe.Items(static_cast<int>(k)).NFSe.Numero, c.numeros[k]);
    ASSERT_EQ(lista.MsgRetorno.Count(), static_cast<int>(c.mensagens.size()));
    for (std::size_t k = 0; k < c.mensagens.size(); ++k) {
      EXPECT_EQ(lista.MsgRetorno.Items(static_cast<int>(k)).Codigo, c.mensagens[k].codigo);
      EXPECT_EQ(lista.MsgRetorno.Items(static_cast<int>(k)).Mensagem, c.mensagens[k].texto);
    }
  }
}

TNFSe PrimeiraNota(TnfseProvedor provedor, const std::string& resposta, TRetornoNFSe& r) {
  r.Provedor = provedor;
  r.PathIniCidades = teste::Fixture("");
  r.Leitor().SetArquivo(resposta);
  r.LerXml();
  EXPECT_GE(r.ListaNFSe().CompNFSe.Count(), 1);
  return r.ListaNFSe().CompNFSe.Count() ? r.ListaNFSe().CompNFSe.Items(0).NFSe : TNFSe();
}

TEST(RetornoListaNFSeFamilias, WhatEachAnswerAddsToItsNote) {
  {
    TRetornoNFSe r;
    const TNFSe n = PrimeiraNota(proIPM, DocumentoGravado("nfse_ipm.xml"), r);
    EXPECT_EQ(n.Protocolo, "ABCD-1234");
    EXPECT_EQ(n.CodigoVerificacao, "ABCD-1234");  // no verifier code: the authenticity code
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2021, 3, 5, 9, 0, 0, 0));
    EXPECT_EQ(n.dhRecebimento, n.DataEmissao);
    EXPECT_EQ(n.Competencia, "05/03/2021");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
    EXPECT_EQ(n.IdentificacaoRps.Serie, "1");
    EXPECT_EQ(n.Servico.Valores.ValorPis, 1.95);  // from the layout reader, kept
    EXPECT_NE(n.XML.find("<retorno>"), std::string::npos);
    EXPECT_EQ(r.ListaNFSe().ChaveNFeRPS.Numero, "321");
    EXPECT_EQ(r.ListaNFSe().ChaveNFeRPS.NumeroRPS, "15");
    EXPECT_EQ(r.ListaNFSe().ChaveNFeRPS.SerieRPS, "1");
  }
  {
    TRetornoNFSe r;
    const TNFSe n = PrimeiraNota(
        proIPM, "<retorno><numero_nfse>77</numero_nfse><situacao_descricao_nfse>Cancelada"
                "</situacao_descricao_nfse><data_nfse>31/02/2021</data_nfse></retorno>", r);
    EXPECT_EQ(n.Cancelada, snSim);
    EXPECT_EQ(n.Status, srCancelado);
    EXPECT_EQ(n.DataEmissao, 0);  // an invalid date reads zero
    EXPECT_EQ(n.Competencia, "");
  }
  {
    std::string conam = DocumentoGravado("nfse_conam.xml");
    conam.replace(conam.find("<SitNf>1</SitNf>"), 16, "<SitNf>2</SitNf>");
    TRetornoNFSe r;
    const TNFSe n = PrimeiraNota(proCONAM, "<Sdt_consultanotasprotocoloout><Situacao>9</Situacao>" +
                                              conam + "</Sdt_consultanotasprotocoloout>", r);
    EXPECT_EQ(n.Situacao, "2");  // the note's own, not the answer's
    EXPECT_EQ(n.Cancelada, snSim);
  }
  {
    TRetornoNFSe r;
    const TNFSe n = PrimeiraNota(proEL, DocumentoGravado("nfse_el_lista.xml"), r);
    EXPECT_EQ(n.XML.rfind("<notasFiscais>", 0), 0u) << n.XML.substr(0, 40);
  }
  {
    TRetornoNFSe r;
    const TNFSe n = PrimeiraNota(proSMARAPD, DocumentoGravado("nfse_smarapd.xml"), r);
    EXPECT_EQ(n.XML.rfind("<nfdok", 0), 0u) << n.XML.substr(0, 40);
    EXPECT_EQ(n.CodigoVerificacao, "7F3A-99B1");
  }
  {
    TRetornoNFSe r;
    const TNFSe n = PrimeiraNota(proAssessorPublico,
                                "<NFSE><NOTAS>" + DocumentoGravado("rps_assessorpublico.xml") +
                                    "</NOTAS></NFSE>", r);
    EXPECT_EQ(n.IdentificacaoRps.Numero, "9001");
    EXPECT_EQ(n.XML.rfind("<NOTA>", 0), 0u) << n.XML.substr(0, 40);
  }
  {
    TRetornoNFSe r;
    const TNFSe n = PrimeiraNota(
        proEgoverneISS, "<EmitirResponse><Autenticador>AB12CD</Autenticador><Erro>false</Erro>"
                        "<Link>https://e.example/v?a=1&amp;b=2</Link><Numero>99</Numero>"
                        "</EmitirResponse>", r);
    EXPECT_EQ(n.Autenticador, "AB12CD");
    EXPECT_EQ(n.Link, "https://e.example/v?a=1&b=2");
  }
  {
    TRetornoNFSe r;
    const TNFSe n = PrimeiraNota(proSigIss,
                                "<RetornoNota><Resultado>1</Resultado><Nota>346</Nota>"
                                "<LinkImpressao>https://s.example/i?n=346</LinkImpressao>"
                                "</RetornoNota>", r);
    EXPECT_EQ(n.Link, "https://s.example/i?n=346");
  }
}

}  // namespace
}  // namespace nfse_legacy
