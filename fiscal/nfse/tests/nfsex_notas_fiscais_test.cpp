#include "fiscal/nfse/nfsex_notas_fiscais.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/tests/nfsex_teste.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

namespace nfse {
namespace {

using teste::Erro;
using teste::TComponenteTeste;

// A list of notes of the component for Belo Horizonte, its provider recording.
struct TListaTeste : TComponenteTeste {
  TListaTeste() { nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200); }
  TNotasFiscais& notas() { return nfse.NotasFiscais(); }
  TNotaFiscal& Nota(const std::string& rps, const std::string& nfseNumero = "",
                    const std::string& serie = "", const std::string& cnpj = "") {
    TNotaFiscal& n = notas().New();
    n.NFSe().IdentificacaoRps.Numero = rps;
    n.NFSe().IdentificacaoRps.Serie = serie;
    n.NFSe().Numero = nfseNumero;
    n.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = cnpj;
    return n;
  }
  std::vector<std::string> Rps() {
    std::vector<std::string> r;
    for (int i = 0; i < notas().Count(); ++i)
      r.push_back(notas()[i].NFSe().IdentificacaoRps.Numero);
    return r;
  }
};

TEST(NotasFiscaisNFSe, DonoPrecisaSerOComponenteNFSe) {
  dfe::TRUViDFe outro;
  EXPECT_EQ(Erro([&] { TNotaFiscal n(&outro); }), "AOwner deve ser do tipo TRUViNFSeX");
  EXPECT_EQ(Erro([&] { TNotasFiscais l(&outro); }), "AOwner deve ser do tipo TRUViNFSeX");
  EXPECT_EQ(Erro([&] { TNotasFiscais l(nullptr); }), "AOwner deve ser do tipo TRUViNFSeX");
}

TEST(NotasFiscaisNFSe, ItensForaDaListaLevantam) {
  TListaTeste t;
  t.Nota("1");
  EXPECT_THROW(t.notas().Items(1), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(t.notas().Items(-1), rtl::EArgumentOutOfRangeException);
  EXPECT_EQ(t.notas().GetNamePath(), "NotaFiscal");
}

TEST(NotasFiscaisNFSe, BuscaPorRpsOrdenaALista) {
  TListaTeste t;
  EXPECT_EQ(t.notas().FindByRps("1"), nullptr);  // empty list
  t.Nota("3", "30");
  t.Nota("1", "10");
  t.Nota("2", "20");
  TNotaFiscal* achada = t.notas().FindByRps("2");
  ASSERT_NE(achada, nullptr);
  EXPECT_EQ(achada->NFSe().Numero, "20");
  EXPECT_EQ(t.Rps(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(t.notas().FindByRps("4"), nullptr);
  // Numbers compare as integers.
  EXPECT_EQ(t.notas().FindByRps("0003")->NFSe().Numero, "30");

  // A search by another key sorts by it first.
  t.notas()[0].NFSe().Numero = "99";
  TNotaFiscal* porNFSe = t.notas().FindByNFSe("99");
  ASSERT_NE(porNFSe, nullptr);
  EXPECT_EQ(porNFSe->NFSe().IdentificacaoRps.Numero, "1");
  EXPECT_EQ(t.Rps(), (std::vector<std::string>{"2", "3", "1"}));
}

TEST(NotasFiscaisNFSe, BuscaPorPrestadorSerieERps) {
  TListaTeste t;
  t.Nota("0010", "A", "00001", "12345678000195");
  t.Nota("10", "B", "00002", "12345678000195");
  t.Nota("10", "C", "00001", "98765432000198");
  TNotaFiscal* n = t.notas().FindByCnpjCpfSerieRps("12345678000195", "1", "0010");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->NFSe().Numero, "A");
  EXPECT_EQ(t.notas().FindByCnpjCpfSerieRps("12345678000195", "3", "10"), nullptr);

  // Equal keys: the first entry of the sorted list.
  TListaTeste d;
  d.Nota("5", "X");
  d.Nota("5", "Y");
  TNotaFiscal* primeira = d.notas().FindByRps("5");
  EXPECT_EQ(primeira, &d.notas()[0]);
}

TEST(NotasFiscaisNFSe, LoteDeNFSeViraUmaNotaPorElemento) {
  TListaTeste t;
  const std::string lote =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n"
      "<ns2:ConsultarLoteRpsResposta xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
      "  <ns2:ListaNfse>\r\n"
      "    <ns2:CompNfse><ns2:Nfse><Numero>101</Numero></ns2:Nfse></ns2:CompNfse>\r\n"
      "    <ns2:CompNfse>\n <ns2:Nfse><Numero>102</Numero></ns2:Nfse>\n</ns2:CompNfse>\r\n"
      "    <ns2:CompNfse><ns2:Nfse><Numero>103</Numero></ns2:Nfse></ns2:CompNfse>\r\n"
      "  </ns2:ListaNfse>\r\n"
      "</ns2:ConsultarLoteRpsResposta>";
  EXPECT_TRUE(t.notas().LoadFromLoteNfseString(lote));
  ASSERT_EQ(t.notas().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TNotaFiscal& n = t.notas()[i];
    EXPECT_EQ(n.NFSe().Numero, std::to_string(101 + i));
    // The outer element closes the piece (listed before the inner one).
    EXPECT_NE(n.XmlNfse().find("</CompNfse>"), std::string::npos);
    EXPECT_EQ(n.XmlNfse().find("xmlns:xsi"), std::string::npos);
  }
  EXPECT_EQ(t.Provedor().Vezes("GerarXml"), 0);

  TListaTeste nada;
  EXPECT_FALSE(nada.notas().LoadFromLoteNfseString("<Lista><Item>1</Item></Lista>"));
  EXPECT_EQ(nada.notas().Count(), 0);
}

TEST(NotasFiscaisNFSe, CarregarDeArquivoGuardaOCaminho) {
  TListaTeste t;
  const std::string rps = t.pasta.File("15-rps.xml");
  const std::string nota = t.pasta.File("15-nfse.xml");
  qvtest::WriteFile(rps, "\xEF\xBB\xBF<Rps><Numero>15</Numero></Rps>");
  qvtest::WriteFile(nota, "<Nfse><Numero>77</Numero></Nfse>");
  EXPECT_TRUE(t.notas().LoadFromFile(rps, false));
  EXPECT_TRUE(t.notas().LoadFromFile(nota));
  ASSERT_EQ(t.notas().Count(), 2);
  EXPECT_EQ(t.notas()[0].NomeArqRps, rps);
  EXPECT_EQ(t.notas()[0].NomeArq, "");
  EXPECT_EQ(t.notas()[0].XmlRps, "<Rps><Numero>15</Numero></Rps>");  // no byte-order mark
  EXPECT_EQ(t.notas()[1].NomeArq, nota);
  EXPECT_EQ(t.notas()[1].NFSe().Numero, "77");
  EXPECT_EQ(t.Provedor().Vezes("GerarXml"), 1);  // only the second asked for the RPS

  const std::string falta = t.pasta.File("nao-existe.xml");
  EXPECT_EQ(Erro([&] { t.notas().LoadFromFile(falta); }),
            "Arquivo: " + falta + " não encontrado.");

  rtl::TStringStream stream("<Nfse><Numero>78</Numero></Nfse>");
  stream.SetPosition(10);  // read from the start whatever the position
  EXPECT_TRUE(t.notas().LoadFromStream(stream, false));
  EXPECT_EQ(t.notas()[2].NFSe().Numero, "78");

  const std::string lote = t.pasta.File("lote.xml");
  qvtest::WriteFile(lote, "<Nfse><Numero>79</Numero></Nfse>");
  EXPECT_TRUE(t.notas().LoadFromLoteNfse(lote));
  EXPECT_EQ(t.notas()[3].NomeArq, "79-nfse.xml");
}

TEST(NotasFiscaisNFSe, TextosXmlPorTipo) {
  TListaTeste t;
  TNotaFiscal& n = t.notas().New();
  n.LerXML("<Espelho><Numero>5</Numero></Espelho>");
  EXPECT_EQ(n.XmlEspelho, "<Espelho><Numero>5</Numero></Espelho>");
  n.SetXmlNfse("<Nfse><Numero>6</Numero></Nfse>");
  EXPECT_EQ(n.NFSe().Numero, "6");
  EXPECT_EQ(n.XmlNfse(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nfse><Numero>6</Numero></Nfse>");
  const std::string declarado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nfse/>";
  n.SetXmlNfseSemLer(declarado);
  EXPECT_EQ(n.XmlNfse(), declarado);
}

TEST(NotasFiscaisNFSe, GravarMantemOsBytesUTF8EDentroDaPasta) {
  TListaTeste t;
  TNotaFiscal& n = t.Nota("15", "123", "../x");
  n.NFSe().SeriePrestacao = "../x";
  n.SetXmlNfseSemLer("<Nfse><Numero>123</Numero><Nome>São Paulo — ª</Nome></Nfse>");
  const std::string pasta = t.pasta.Path() + "/notas";
  EXPECT_TRUE(n.GravarXML("", pasta));
  EXPECT_EQ(n.NomeArq, "123x-nfse.xml");
  const std::string bytes = qvtest::ReadFile(pasta + "/123x-nfse.xml");
  EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<Nfse><Numero>123</Numero><Nome>São Paulo — ª</Nome></Nfse>");
  EXPECT_FALSE(rtl::FileExists(t.pasta.Path() + "/x-nfse.xml"));

  // A name without extension gets ".xml".
  EXPECT_TRUE(n.GravarXML("nota", pasta));
  EXPECT_TRUE(rtl::FileExists(pasta + "/nota.xml"));

  // Any other kind saves the RPS under the RPS name (built first when there is none).
  EXPECT_TRUE(n.GravarXML("", pasta, txmlEspelho));
  EXPECT_EQ(n.NomeArqRps, pasta + "/123x-rps.xml");
  EXPECT_EQ(qvtest::ReadFile(n.NomeArqRps),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps><Numero>15</Numero><Serie>../x"
            "</Serie></Rps>");
}

TEST(NotasFiscaisNFSe, NomeCompletoDoRps) {
  TListaTeste t;
  TNotaFiscal& n = t.Nota("");
  EXPECT_EQ(Erro([&] { n.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");
  n.NFSe().IdentificacaoRps.Numero = "8";
  t.nfse.Configuracoes().Arquivos().SetPathRPS(t.pasta.Path() + "/rps");
  EXPECT_EQ(n.CalcularNomeArquivoCompleto(), t.pasta.Path() + "/rps/8-rps.xml");
  EXPECT_EQ(n.CalcularNomeArquivoCompleto("a.xml", "/outra"), "/outra/a.xml");
}

TEST(NotasFiscaisNFSe, GravarNoStream) {
  TListaTeste t;
  TNotaFiscal& n = t.Nota("9");
  rtl::TStringStream stream("conteúdo anterior bem mais longo");
  EXPECT_TRUE(n.GravarStream(stream));
  // Without an NFS-e the RPS goes, and the note keeps it as its NFS-e.
  EXPECT_EQ(stream.DataString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps><Numero>9</Numero><Serie></Serie>"
            "</Rps>");
  EXPECT_EQ(n.XmlNfse(), stream.DataString());
}

TEST(NotasFiscaisNFSe, GravarAListaInteira) {
  TListaTeste t;
  EXPECT_TRUE(t.notas().GravarXML(t.pasta.Path() + "/"));
  t.Nota("1", "41").SetXmlNfseSemLer("<Nfse>41</Nfse>");
  t.Nota("2", "42").SetXmlNfseSemLer("<Nfse>42</Nfse>");
  EXPECT_TRUE(t.notas().GravarXML(t.pasta.Path() + "/lista/"));
  EXPECT_TRUE(rtl::FileExists(t.pasta.Path() + "/lista/41-nfse.xml"));
  EXPECT_TRUE(rtl::FileExists(t.pasta.Path() + "/lista/42-nfse.xml"));
}

TEST(NotasFiscaisNFSe, GerarLerEIni) {
  TListaTeste t;
  t.Nota("1");
  t.Nota("2");
  t.notas().GerarNFSe();
  EXPECT_EQ(t.notas()[1].XmlRps, "<Rps><Numero>2</Numero><Serie></Serie></Rps>");
  EXPECT_EQ(t.notas()[1].Alertas(), "alerta de 2");
  EXPECT_EQ(t.notas().GerarIni(), "[IdentificacaoRps]\r\nNumero=1\r\n");
  EXPECT_TRUE(t.notas().LoadFromIni("<Numero>7</Numero>"));
  EXPECT_EQ(t.notas()[2].NFSe().IdentificacaoRps.Numero, "7");

  TRUViNFSeX semProvedor;
  EXPECT_EQ(semProvedor.NotasFiscais().GerarIni(), "");
  EXPECT_EQ(Erro([&] { semProvedor.NotasFiscais().New().GerarXML(); }),
            "Nenhum provedor selecionado");
}

TEST(NotasFiscaisNFSe, ImpressaoPeloFormulario) {
  TListaTeste t;
  TNotaFiscal& n = t.Nota("1");
  EXPECT_EQ(Erro([&] { t.notas().Imprimir(); }), "Componente DANFSE não associado.");
  EXPECT_EQ(Erro([&] { n.ImprimirPDF(); }), "Componente DANFSE não associado.");
  teste::TDANFSeGravador danfse(t.pasta.Path());
  t.nfse.SetDANFSE(&danfse);
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  t.notas().Imprimir();
  n.Imprimir();
  rtl::TMemoryStream pdf;
  n.ImprimirPDF(pdf);
  ASSERT_EQ(danfse.Impressoes.size(), 3u);
  EXPECT_EQ(danfse.Impressoes[0].nfse, nullptr);  // every note of the component
  EXPECT_EQ(danfse.Impressoes[1].nfse, &n.NFSe());
  EXPECT_EQ(danfse.Impressoes[1].provedor, proWebISS);
  EXPECT_EQ(danfse.Impressoes[1].producao, snSim);
  EXPECT_EQ(danfse.Impressoes[2].tipo, "pdf-stream");
  EXPECT_EQ(pdf.Bytes(), "%PDF-1.4 teste");
  t.nfse.SetDANFSE(nullptr);
}

TEST(NotasFiscaisNFSe, EmailComXmlEPdf) {
  TListaTeste t;
  TNotaFiscal& n = t.Nota("3", "301");
  n.SetXmlNfseSemLer("<Nfse><Numero>301</Numero></Nfse>");
  EXPECT_EQ(Erro([&] { n.EnviarEmail("a@b.c", "NFS-e"); }),
            "Componente ZORiDudi não associado");

  teste::TMailGravador mail;
  teste::TDANFSeGravador danfse(t.pasta.Path());
  t.nfse.SetMAIL(&mail);
  t.nfse.SetDANFSE(&danfse);
  rtl::TStringList mensagem, cc, anexos;
  mensagem.Add("Segue a nota.");
  cc.Add("copia@b.c");
  anexos.Add(t.pasta.File("boleto.pdf"));
  n.EnviarEmail("a@b.c", "NFS-e 301", &mensagem, true, &cc, &anexos, nullptr, false);
  EXPECT_EQ(mail.Envios, 1);
  EXPECT_EQ(mail.Para, std::vector<std::string>{"a@b.c"});
  EXPECT_EQ(mail.CC, std::vector<std::string>{"copia@b.c"});
  ASSERT_EQ(mail.AnexosStream.size(), 1u);
  EXPECT_EQ(mail.AnexosStream[0].first, "301-nfse.xml");
  EXPECT_EQ(mail.AnexosStream[0].second,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Nfse><Numero>301</Numero></Nfse>");
  ASSERT_EQ(mail.Anexos.size(), 2u);
  EXPECT_EQ(mail.Anexos[0], t.pasta.File("boleto.pdf"));
  EXPECT_EQ(mail.AnexosExistentes, std::vector<std::string>{danfse.ArquivoPDF()});
  EXPECT_FALSE(rtl::FileExists(danfse.ArquivoPDF()));  // not kept

  n.EnviarEmail("a@b.c", "NFS-e 301", nullptr, true, nullptr, nullptr, nullptr, true);
  EXPECT_TRUE(rtl::FileExists(danfse.ArquivoPDF()));
  t.nfse.SetDANFSE(nullptr);
  t.nfse.SetMAIL(nullptr);
}

}  // namespace
}  // namespace nfse
