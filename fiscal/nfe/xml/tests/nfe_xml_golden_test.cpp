// The bytes the NF-e writer and the signer produce, pinned: each note of the tests (the
// shapes of nfe_exemplos.h, notes of 1, 10 and 50 items, an authorised note, a note full of
// faults with its alerts, and the corpus of tests/fixtures/nfe/notas read and written back)
// is written and compared with its golden text, byte for byte, and its writer alerts with
// theirs; the written text is signed with the test certificate and compared with its golden
// signed text, in which only SignatureValue and X509Certificate, the two parts that depend
// on the key, are masked (the same key and SignedInfo always give the same signature, so
// what is compared fixes the rest). Each signed text must verify.
// The golden texts were made by the code these tests guard; regenerating them is
// deliberate: QV_REGRAVAR_GOLDEN=1, then the diff is read element by element.
#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/tests/assinado_golden.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

void Conferir(const std::string& nome, const std::string& obtido) {
  qvtest::ConferirGolden(qvtest::FixturePath("nfe/golden/" + nome), obtido);
}

// A note of `itens` items of ICMS 00, PIS and COFINS, as the benchmarks write them.
TNFe NotaComItens(int itens) {
  TNFe n = exemplos::NotaUmItem();
  n.Det.Clear();
  n.pag.Clear();
  for (int i = 0; i < itens; ++i) exemplos::ICMS00(exemplos::NovoItem(n, 2, 10.5), 18);
  exemplos::FecharTotais(n);
  exemplos::PagamentoEmDinheiro(n);
  n.InfAdic.infCpl = "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL";
  return n;
}

TNFe AutorizadaGolden() {
  TNFe n = NotaComItens(10);
  exemplos::AssinaturaFicticia(n);
  TProtocoloDFe& p = n.procNFe;
  p.tpAmb = dfe::taHomologacao;
  p.verAplic = "SP_NFE_PL009_V4";
  p.chDFe = "35240511222333000181550010000012341123456781";
  p.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
  p.nProt = "135240000012345";
  p.digVal = n.signature.DigestValue;
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso da NF-e";
  return n;
}

// A note with a fault in many kinds of field, for the alerts.
TNFe ComFalhas() {
  TNFe n = NotaComItens(2);
  n.Ide.natOp = "";
  n.Emit.CNPJCPF = "11111111111111";
  n.Emit.xNome = std::string(70, 'X');
  n.Emit.IE = "ABC";
  n.Emit.EnderEmit.xLgr = "R";
  n.Dest.CNPJCPF = "123";
  n.Dest.EnderDest.CEP = 0;
  TProd& p = n.Det.Items(0).Prod;
  p.cEAN = "7891234567890";
  p.NCM = "";
  p.CFOP = "51A2";
  p.vUnCom = 1.23456789012345;
  p.xProd = "  descrição   com   acentos\r\ne quebra  ";
  n.Det.Items(1).Prod.uCom = "UNIDADES";
  n.Det.Items(1).infAdProd = std::string(600, 'a');
  n.Transp.Vol.New().qVol = -3;
  return n;
}

TNFe DoCorpus(const std::string& arquivo) {
  TNFe n;
  TNFeXmlReader leitor(&n);
  leitor.SetArquivo(qvtest::ReadFile(qvtest::FixturePath("nfe/notas/" + arquivo)));
  leitor.LerXml();
  return n;
}

// Texts that the serialisation escapes, and accents kept (the writer runs with RetirarAcentos
// off for this one), with an NFC-e QR code of the first form, which goes in a CDATA section.
TNFe ComEscapes() {
  TNFe n = exemplos::NotaNFCe();
  n.Emit.xNome = "AÇOUGUE & PADARIA <SÃO> JOÃO \"O BOM\" D'ÁGUA";
  n.Det.Items(0).Prod.xProd = "PÃO FRANCÊS > 50g & MANTEIGA";
  n.InfAdic.infCpl = "Tributos: R$ 1,23 (12,3%) <Fonte: IBPT> & 'outros'";
  n.infNFeSupl->qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?chNFe=" +
                        dfe::MontarChaveAcesso(n.Ide.cUF, n.Ide.dEmi, n.Emit.CNPJCPF,
                                               n.Ide.serie, n.Ide.nNF, 1, n.Ide.cNF,
                                               n.Ide.modelo) +
                        "&nVersao=100&tpAmb=2&cDest=&dhEmi=323032342D30352D3130&vNF=25.40";
  return n;
}

struct TCaso {
  const char* nome;
  std::function<TNFe()> nota;
  bool manterAcentos = false;
};

const TCaso kCasos[] = {
    {"um-item-400", [] { return exemplos::NotaUmItem(); }},
    {"um-item-310", [] { return exemplos::NotaUmItem(3.10); }},
    {"um-item-200", [] { return exemplos::NotaUmItem(2.00); }},
    {"um-item-simples", [] { return exemplos::NotaUmItem(4.00, crtSimplesNacional); }},
    {"regime-normal", exemplos::NotaRegimeNormal},
    {"simples-nacional", exemplos::NotaSimplesNacional},
    {"nfce", exemplos::NotaNFCe},
    {"interestadual-difal", exemplos::NotaInterestadualDifal},
    {"ibscbs", exemplos::NotaIBSCBS},
    {"grupos-completos",
     [] {
       TNFe n = exemplos::NotaGruposCompletos();
       exemplos::AssinaturaFicticia(n);
       return n;
     }},
    {"itens-1", [] { return NotaComItens(1); }},
    {"itens-10", [] { return NotaComItens(10); }},
    {"itens-50", [] { return NotaComItens(50); }},
    {"autorizada-10", AutorizadaGolden},
    {"com-falhas", ComFalhas},
    {"com-escapes", ComEscapes, true},
    {"corpus-nfce65", [] { return DoCorpus("nfce65.xml"); }},
    {"corpus-nfe55-reforma-credito", [] { return DoCorpus("nfe55-reforma-credito.xml"); }},
    {"corpus-nfe55-reforma-debito", [] { return DoCorpus("nfe55-reforma-debito.xml"); }},
    {"corpus-nfe55-reforma", [] { return DoCorpus("nfe55-reforma.xml"); }},
    {"corpus-nfe55-regime-normal", [] { return DoCorpus("nfe55-regime-normal.xml"); }},
    {"corpus-nfe55-simples-nacional", [] { return DoCorpus("nfe55-simples-nacional.xml"); }},
};

class NFeGolden : public ::testing::TestWithParam<TCaso> {};

TEST_P(NFeGolden, EscritoEAssinadoIguaisAoGolden) {
  const TCaso& caso = GetParam();
  TNFe n = caso.nota();
  dfe::TTimeZoneConf tz;
  tz.SetModoDeteccao(dfe::tzPCN);
  TNFeXmlWriter w(n);
  w.Opcoes().RetirarAcentos = !caso.manterAcentos;
  w.SetModeloDF(n.Ide.modelo == 65 ? moNFCe : moNFe);
  w.SetTimeZoneConf(tz);
  w.GerarXml();
  const std::string xml = w.Document().Xml();
  Conferir(std::string(caso.nome) + ".xml", xml);
  std::string alertas;
  for (const std::string& a : w.ListaDeAlertas()) alertas += a + "\n";
  Conferir(std::string(caso.nome) + ".alertas.txt", alertas);

  dfe::TDFeSSL ssl;
  std::string motivo;
  if (!qvtest::AssinadorDeTeste(ssl, motivo)) GTEST_SKIP() << motivo;
  // As the note list hands the text to the signer: with the UTF-8 declaration.
  const std::string assinado =
      ssl.Assinar("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml, "NFe", "infNFe");
  // Signed in the writer's own tree: the same bytes, the tree now holding the signature.
  EXPECT_EQ(ssl.AssinarDocumento(w.Document(), "NFe", "infNFe",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
            assinado);
  EXPECT_NE(w.Document().Xml(), xml);
  Conferir(std::string(caso.nome) + "-assinado.xml",
           qvtest::Mascarar(qvtest::Mascarar(assinado, "SignatureValue"), "X509Certificate"));
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infNFe")) << msg;
}

INSTANTIATE_TEST_SUITE_P(Notas, NFeGolden, ::testing::ValuesIn(kCasos),
                         [](const auto& i) {
                           std::string nome = i.param.nome;
                           std::replace(nome.begin(), nome.end(), '-', '_');
                           return nome;
                         });

}  // namespace
}  // namespace nfe
