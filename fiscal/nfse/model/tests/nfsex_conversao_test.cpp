#include "fiscal/nfse/model/nfsex_conversao.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace nfse {
namespace {

std::string ErroConversao(const std::function<void()>& chamada) {
  try {
    chamada();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

// Pair lists: the from-text direction ignores case, trims nothing and gives the first value
// with ok false; the to-text direction is the value's text.
TEST(ConversaoNFSe, ListasDeParesIgnoramCaixaENaoLevantam) {
  struct Caso {
    const char* nome;
    std::function<int(bool&)> ler;
    int esperado;
    bool ok;
  };
  const Caso kCasos[] = {
      {"versao 2.04", [](bool& ok) { return StrToVersaoNFSe(ok, "2.04"); }, ve204, true},
      {"versao 2.05", [](bool& ok) { return StrToVersaoNFSe(ok, "2.05"); }, ve100, false},
      {"emissao c", [](bool& ok) { return StrToTipoEmissaoNFSe(ok, "c"); }, teContigenciaNFSe,
       true},
      {"emissao ' C'", [](bool& ok) { return StrToTipoEmissaoNFSe(ok, " C"); }, teNormalNFSe,
       false},
      {"regrec vazio", [](bool& ok) { return StrToRegRec(ok, ""); }, regNenhum, true},
      {"frmrec 02", [](bool& ok) { return StrToFrmRec(ok, "02"); }, frmNenhum, false},
      {"retorno pdf", [](bool& ok) { return StrTotpRetorno(ok, "pdf"); }, trPDF, true},
      {"operacao j", [](bool& ok) { return StrToOperacao(ok, "j"); }, toIntermediacao, true},
      {"evento 105102", [](bool& ok) { return StrTotpEvento(ok, "105102"); },
       teCancelamentoSubstituicao, true},
      {"evento e101103", [](bool& ok) { return StrTotpEvento(ok, "e101103"); },
       teAnaliseParaCancelamento, true},
      {"evento vazio", [](bool& ok) { return StrTotpEvento(ok, ""); }, teCancelamento, false},
      {"mdPrestacao vazio", [](bool& ok) { return StrTomdPrestacao(ok, ""); }, mpNenhum, true},
      {"CST 99", [](bool& ok) { return StrToCST(ok, "99"); }, cst99, true},
      {"CSTPis 49", [](bool& ok) { return StrToCSTPisNFSe(ok, "49"); }, cstPis49, true},
      {"tpBM vazio", [](bool& ok) { return StrTotpBM(ok, ""); }, tbNenhum, true},
      {"mecAFComexT 26", [](bool& ok) { return StrTomecAFComexT(ok, "26"); }, matsZPE, true},
      {"periodo 3", [](bool& ok) { return StrTotpPeriodo(ok, "3"); }, tpEmissao, false},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    bool ok = !k.ok;
    EXPECT_EQ(k.ler(ok), k.esperado);
    EXPECT_EQ(ok, k.ok);
  }

  EXPECT_EQ(RegRecToStr(regMovimento), "00");
  EXPECT_EQ(FrmRecToStr(frmFixoMensal), "07");
  EXPECT_EQ(VersaoNFSeToStr(ve302), "3.02");
  EXPECT_EQ(tpEventoToStr(teNenhum), "");
  EXPECT_EQ(tpEventoToStr(teDesbloqueioPorOficio), "e305103");
  EXPECT_EQ(tpRetPisCofinsToStr(trVazio), "");
  EXPECT_EQ(vincPrestToStr(vpDesconhecido), "9");
  EXPECT_EQ(ParamMunicToStr(pmRegimesEspeciais), "RegimesEspeciais");
  EXPECT_EQ(StatusNFSeToStr(snSubstituido), "3");
  EXPECT_EQ(CSTPisNFSeToStr(cstPisVazio), "");
}

// Arrays compare exactly and raise, naming the type, for a text outside them.
TEST(ConversaoNFSe, ArraysComparamExatamenteELevantam) {
  EXPECT_EQ(ErroConversao([] { StrToNaturezaOperacao("16"); }),
            "Valor string inválido para TnfseNaturezaOperacao: 16");
  EXPECT_EQ(ErroConversao([] { StrToNaturezaOperacao("07"); }),
            "Valor string inválido para TnfseNaturezaOperacao: 07");
  EXPECT_EQ(StrToNaturezaOperacao(""), noNenhum);
  EXPECT_EQ(StrToNaturezaOperacao("991"), no991);
  EXPECT_EQ(NaturezaOperacaoToStr(no113), "113");
  EXPECT_EQ(NaturezaOperacaoToStr(noNenhum), "");

  EXPECT_EQ(StrToindFinal(""), ifNao);
  EXPECT_EQ(StrToindFinal("   "), ifNao);
  EXPECT_EQ(StrToindFinal("1"), ifSim);
  EXPECT_EQ(ErroConversao([] { StrToindFinal(" 1"); }), "Valor string inválido para TindFinal:  1");

  EXPECT_EQ(StrTotpOperGovNFSe(""), togNenhum);
  EXPECT_EQ(StrTocMotivoEmisTI(""), meNenhum);
  EXPECT_EQ(ErroConversao([] { StrTotpOperGovNFSe("6"); }),
            "Valor string inválido para TtpOperGovNFSe: 6");

  EXPECT_EQ(StrToServicoAPIPadraoNacional("ConsultarNFSeRPS"), sapnConsultarNFSeRPS);
  EXPECT_EQ(ErroConversao([] { StrToServicoAPIPadraoNacional("ConsultarNFSeRps"); }),
            "Valor string inválido para TServicoAPIPadraoNacional: ConsultarNFSeRps");

  EXPECT_EQ(ErroConversao([] { StrTofinNFSe("3"); }), "Valor string inválido para TfinNFSe: 3");
  EXPECT_EQ(ErroConversao([] { StrToLogradouroLocalPrestacaoServico("0"); }),
            "Valor string inválido para TLogradouroLocalPrestacaoServico: 0");
  EXPECT_EQ(ErroConversao([] { StrToIdLocalIncidencia("8"); }),
            "Valor string inválido para TIdLocalIncidencia: 8");
  EXPECT_EQ(ErroConversao([] { StrToindDest("2"); }), "Valor string inválido para TindDest: 2");
  EXPECT_EQ(ErroConversao([] { StrTotipoChaveDFe("4"); }), "Valor string inválido para TtipoChaveDFe: 4");
  EXPECT_EQ(ErroConversao([] { StrTotpReeRepRes("05"); }), "Valor string inválido para TtpReeRepRes: 05");
  EXPECT_EQ(tipoChaveDFeToStr(tcOutro), "9");
  EXPECT_EQ(tpReeRepResToStr(trrr99), "99");
}

TEST(ConversaoNFSe, StrToProvedorPelosNomesDosIdentificadores) {
  EXPECT_EQ(StrToProvedor("issnet"), proISSNet);
  EXPECT_EQ(StrToProvedor("PadraoNacional"), proPadraoNacional);
  EXPECT_EQ(StrToProvedor("Sistemas4R"), proSistemas4R);
  EXPECT_EQ(StrToProvedor("XTRTecnologia"), proXTRTecnologia);
  EXPECT_EQ(StrToProvedor(""), proNenhum);
  EXPECT_EQ(StrToProvedor("NaoExiste"), proNenhum);
  EXPECT_EQ(StrToProvedor(" ISSNet"), proNenhum);
}

TEST(ConversaoNFSe, TextosDeExibicao) {
  EXPECT_EQ(MetodoDescricao(tmConsultarParam), "Consultar Parâmetros");
  EXPECT_EQ(MetodoDescricao(tmObterDANFSE), "Obter DANFSE");
  EXPECT_EQ(ModoEnvioDescricao(meUnitario), "Gerar NFSe");
  EXPECT_EQ(OptanteSNDescricao(osnOptanteMEEPP), "ME/EPP");
  EXPECT_EQ(ambGerDescricao(agSistemaNacional), "Sistema Nacional");
  EXPECT_EQ(finNFSeDescricao(fnfsCredito), "Crédito");
  EXPECT_EQ(tpRetPisCofinsDescricao(trVazio), "-");
  EXPECT_EQ(tpRetPisCofinsDescricao(trpcRetido), "PIS/COFINS Retidos");
  EXPECT_EQ(tpEventoDescricao(teNenhum), "");
  EXPECT_EQ(tpEventoDescricao(teConfirmacaoTacita), "Confirmação Tácita");
  EXPECT_EQ(cStatDescricao(101), "NFS-e de Substituição Gerada");
  EXPECT_EQ(cStatDescricao(104), "104");
  EXPECT_EQ(cStatDescricao(0), "0");
}

TEST(ConversaoNFSe, DescricaoDoServicoNoArquivoTexto) {
  const qvtest::TTempDir pasta;
  const std::string arquivo = pasta.File("TabServicos.txt");
  EXPECT_EQ(ObterDescricaoServicoTxt("0107", arquivo), "");  // no file

  // The first line holding the code that keeps a description; the code taken out once.
  qvtest::WriteFile(arquivo,
                    "0106 Ensino\r\n0107\r\n  0107 Suporte 0107 técnico  \r\n0107 Outra\r\n");
  EXPECT_EQ(ObterDescricaoServicoTxt("0107", arquivo), "Suporte 0107 técnico");
  EXPECT_EQ(ObterDescricaoServicoTxt("", arquivo), "");
  EXPECT_EQ(ObterDescricaoServicoTxt("9999", arquivo), "");

  // Without a byte-order mark, text that is not UTF-8 is Windows-1252.
  qvtest::WriteFile(arquivo, "0107 Manuten\xE7\xE3o\r\n");
  EXPECT_EQ(ObterDescricaoServicoTxt("0107", arquivo), "Manutenção");
  // A UTF-16 byte-order mark selects that encoding.
  qvtest::WriteFile(arquivo, std::string("\xFF\xFE" "0\0" "1\0" "0\0" "7\0" " \0" "\xE7\0" "\n\0", 16));
  EXPECT_EQ(ObterDescricaoServicoTxt("0107", arquivo), "ç");
}

TEST(ConversaoNFSe, NomeLongoComLargurasFixas) {
  const std::string cnpj = "12345678000195";
  const std::string nome =
      GerarNomeLongoNFSe(35, rtl::EncodeDate(2024, 3, 15), cnpj, 56, 123);
  EXPECT_EQ(nome, "352403" + cnpj + "56000000000000123");
  EXPECT_EQ(nome.size(), 37u);
  // A width is a maximum as well: the leftmost digits stay.
  EXPECT_EQ(GerarNomeLongoNFSe(353, rtl::EncodeDate(2024, 3, 15), "X", 567, 1234567890123456789),
            "352403X56123456789012345");
}

TEST(ConversaoNFSe, ObterConteudoTag) {
  struct Caso {
    const char* xml;
    const char* tag;
    bool inteiro;
    bool prefixo;
    const char* esperado;
  };
  const Caso kCasos[] = {
      {"<a><b>x</b></a>", "b", true, true, "<b>x</b>"},
      {"<a><b>x</b></a>", "b", false, true, "x"},
      // The first opening that starts with the name, and the first closing of the name.
      {"<NumeroLote>5</NumeroLote><Numero>7</Numero>", "Numero", false, true,
       "5</NumeroLote><Numero>7"},
      {"<r><ns2:Erro>falha</ns2:Erro></r>", "Erro", false, true, "falha"},
      {"<r><ns2:Erro>falha</ns2:Erro></r>", "Erro", true, true, "<ns2:Erro>falha</ns2:Erro>"},
      {"<r><ns2:Erro>falha</ns2:Erro></r>", "Erro", false, false, ""},
      // With the prefix the opening must end at the name; case is ignored there.
      {"<NS2:ErroX>a</NS2:ErroX><NS2:ERRO>b</NS2:ERRO>", "Erro", false, true, "b"},
      {"<a>x</a>", "b", false, true, ""},
      // An element without closing in whole mode: no element comes back.
      {"<x><b>sem fim", "b", true, true, ""},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(std::string(k.xml) + " / " + k.tag);
    EXPECT_EQ(ObterConteudoTag(k.xml, k.tag, k.inteiro, k.prefixo), k.esperado);
  }
}

}  // namespace
}  // namespace nfse
