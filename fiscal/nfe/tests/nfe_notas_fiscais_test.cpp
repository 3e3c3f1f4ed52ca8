#include "fiscal/nfe/nfe_notas_fiscais.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

// The company of the test PKI's client certificate.
constexpr const char* kCNPJCertificadoNotasFiscais = "12345678000195";
constexpr const char* kUrlConsulta = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";

// The version-2 QR-code form for the note's key, with a fixed digest part: the form itself
// is built by the web-service layer.
std::string QRCodeFixo(const TNFe& nfe) {
  return "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" +
         dfe::ChaveSemPrefixo(nfe.infNFe.ID) + "|2|2|1|0123456789ABCDEF0123456789ABCDEF01234567";
}

class TDANFETeste : public INFeDANFEReport {
public:
  TDANFETeste(std::string classe, std::string pdf)
      : classe_(std::move(classe)), pdf_(std::move(pdf)) {}

  std::string ClassName() const override { return classe_; }
  dfe::TRUViTipoImpressao TipoDANFE() const override { return dfe::tiPaisagem; }
  void SetIndexImpressaoIndividual(int indice) override { indice_ = indice; }
  void ImprimirDANFE(const TNFe* nfe) override { Registrar("ImprimirDANFE", nfe); }
  void ImprimirDANFECancelado(const TNFe* nfe) override { Registrar("Cancelado", nfe); }
  void ImprimirDANFEResumido(const TNFe* nfe) override { Registrar("Resumido", nfe); }
  void ImprimirDANFEPDF(const TNFe* nfe) override {
    Registrar("PDF", nfe);
    qvtest::WriteFile(pdf_, "%PDF-1.4");
  }
  void ImprimirDANFEPDF(rtl::TStream& stream, const TNFe* nfe) override {
    Registrar("PDF stream", nfe);
    stream.WriteString("%PDF-1.4");
  }
  void ImprimirDANFEResumidoPDF(const TNFe* nfe) override { Registrar("ResumidoPDF", nfe); }
  void ImprimirDANFEResumidoPDF(rtl::TStream&, const TNFe* nfe) override {
    Registrar("ResumidoPDF stream", nfe);
  }
  std::string ArquivoPDF() const override { return pdf_; }

  int indice_ = -1;
  std::vector<std::string> chamadas_;  // "<operation>:<nNF or todas>"

private:
  void Registrar(const std::string& operacao, const TNFe* nfe) {
    chamadas_.push_back(operacao + ":" + (nfe ? std::to_string(nfe->Ide.nNF) : "todas"));
  }
  std::string classe_, pdf_;
};

struct TRegistroIntercambio {
  bool falhar = false;
  TpcnVersaoDF versaoDF = ve200;
  int ambiente = 0;
  int tpEmis = 0;
};

class TIntercambioTeste : public INFeIntercambio {
public:
  TIntercambioTeste(TNFe& nfe, TRegistroIntercambio& registro) : nfe_(nfe), registro_(registro) {}

  bool LerIni(const std::string&, TpcnVersaoDF versaoDF, int ambiente, int tpEmis) override {
    if (registro_.falhar) throw rtl::Exception("INI inválido");
    registro_.versaoDF = versaoDF;
    registro_.ambiente = ambiente;
    registro_.tpEmis = tpEmis;
    nfe_.Ide.nNF = 77;
    return true;
  }
  std::string GravarIni(TpcnModeloDF) override {
    return "[Identificacao]\r\nnNF=" + std::to_string(nfe_.Ide.nNF);
  }
  bool LerJSON(const std::string&) override {
    nfe_.Ide.nNF = 88;
    return true;
  }
  std::string GerarJSON() override { return "{\"nNF\":" + std::to_string(nfe_.Ide.nNF) + "}"; }

private:
  TNFe& nfe_;
  TRegistroIntercambio& registro_;
};

class TEmailTeste : public dfe::TZORiDudi {
public:
  void Clear() override { anexos_.clear(); }
  void AddAddress(const std::string& email) override { para_ = email; }
  void AddCC(const std::string&) override {}
  void AddBCC(const std::string&) override {}
  void AddReplyTo(const std::string&) override {}
  void SetSubject(const std::string&) override {}
  void SetBody(const std::string&) override {}
  void SetAltBody(const std::string&) override {}
  void ClearAttachments() override { anexos_.clear(); }
  void AddAttachment(rtl::TStream& stream, const std::string& nome) override {
    stream.SetPosition(0);
    anexos_.push_back(nome + "=" + stream.ReadAll());
  }
  void AddAttachment(const std::string& arquivo) override {
    anexos_.push_back(arquivo + (rtl::FileExists(arquivo) ? " (existe)" : " (ausente)"));
  }
  void Send() override { ++enviados_; }

  std::string para_;
  std::vector<std::string> anexos_;
  int enviados_ = 0;
};

// The NF-e component as the list sees it.
class TComponenteTeste : public dfe::TRUViDFe, public INotasFiscaisOwner {
public:
  TComponenteTeste()
      : dfe::TRUViDFe([](dfe::TRUViDFe& c) { return std::make_unique<TConfiguracoesNFe>(&c); }) {}

  dfe::TRUViDFe& DFe() override { return *this; }
  TConfiguracoesNFe& Configuracoes() override {
    return static_cast<TConfiguracoesNFe&>(dfe::TRUViDFe::Configuracoes());
  }
  INFeDANFEReport* DANFE() override { return danfe_; }
  std::string GerarNomeArqSchema(TLayOut layOut, double) override {
    layOut_ = layOut;
    return schema_;
  }
  std::string GetURLQRCode(const TNFe& nfe) override { return QRCodeFixo(nfe); }
  std::string GetURLConsultaNFCe(int, dfe::TRUViTipoAmbiente, double) override {
    return kUrlConsulta;
  }
  std::unique_ptr<INFeIntercambio> CriarIntercambio(TNFe& nfe) override {
    return std::make_unique<TIntercambioTeste>(nfe, intercambio_);
  }

  INFeDANFEReport* danfe_ = nullptr;
  std::string schema_;
  TLayOut layOut_ = LayNfeRecepcao;
  TRegistroIntercambio intercambio_;
};

template <class F>
std::string ErroNotasFiscais(F&& chamada) {
  try {
    chamada();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

class NotasFiscais : public ::testing::Test {
protected:
  void SetUp() override {
    Conf().Arquivos().SetPathSalvar(tmp_.Path());
    Conf().Arquivos().SetPathNFe(tmp_.Path());
  }

  TConfiguracoesNFe& Conf() { return componente_.Configuracoes(); }

  // A note of the shared examples, issued by the certificate's company.
  NotaFiscal& NovaNota(const TNFe& modelo) {
    NotaFiscal& nota = notas_.Add();
    nota.NFe() = modelo;
    nota.NFe().Emit.CNPJCPF = kCNPJCertificadoNotasFiscais;
    return nota;
  }

  void UsarCertificado() {
    Conf().Geral().SetSSLLib(dfe::libOpenSSL);
    Conf().Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    Conf().Certificados().SetSenha(qvtest::kPkiPassword);
  }

  qvtest::TTempDir tmp_;
  TComponenteTeste componente_;
  TNotasFiscais notas_{&componente_};
};

TEST_F(NotasFiscais, NovaNotaTemOsPadroesDaConfiguracao) {
  Conf().Geral().SetModeloDF(moNFCe);
  Conf().Geral().SetVersaoDF(ve310);
  Conf().Geral().SetFormaEmissao(dfe::teOffLine);
  Conf().WebServices().SetAmbiente(dfe::taProducao);
  TDANFETeste danfe("TRUViNFeDANFCeESCPOS", tmp_.File("d.pdf"));
  componente_.danfe_ = &danfe;

  const TNFe& n = notas_.Add().NFe();
  EXPECT_EQ(n.Ide.tpNF, dfe::tnSaida);
  EXPECT_EQ(n.Ide.indPag, ipVista);
  EXPECT_EQ(n.Ide.verProc, "RUViNFe");
  EXPECT_EQ(n.Emit.EnderEmit.nro, "SEM NUMERO");
  EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(n.Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(n.infNFe.Versao, 3.10);
  EXPECT_EQ(n.Ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(n.Ide.tpEmis, dfe::teOffLine);
  EXPECT_EQ(n.Ide.tpImp, dfe::tiPaisagem);
}

TEST_F(NotasFiscais, DonoAusenteEIndiceForaDaLista) {
  EXPECT_EQ(ErroNotasFiscais([] { TNotasFiscais semDono(nullptr); }), "AOwner deve ser do tipo TRUViNFe");
  notas_.Add();
  EXPECT_NO_THROW(notas_.Items(0));
  for (int indice : {-1, 1}) {
    SCOPED_TRACE(indice);
    EXPECT_THROW(notas_.Items(indice), rtl::EArgumentOutOfRangeException);
    EXPECT_EQ(ErroNotasFiscais([&] { notas_.Items(indice); }), "Argument out of range");
  }
  NotaFiscal& primeira = notas_.Insert(0);
  EXPECT_EQ(&notas_.Items(0), &primeira);
  EXPECT_THROW(notas_.Insert(3), rtl::EArgumentOutOfRangeException);
}

TEST_F(NotasFiscais, NomeCompletoDoArquivo) {
  const std::string chave = "35240512345678000195550010000012341123456780";
  NotaFiscal& nota = notas_.Add();
  nota.NFe().infNFe.ID = "NFe" + chave;
  EXPECT_EQ(nota.NumID(), chave);

  struct Caso {
    const char* nome;
    std::string pasta;
    std::string esperado;
  };
  const Caso kCasos[] = {
      {"/outra/pasta/nota.xml", "/ignorada", "/outra/pasta/nota.xml"},
      {"nota.xml", "  /dados/nfe  ", "/dados/nfe/nota.xml"},
      {"nota.xml", "C:\\dados\\nfe\\", "C:/dados/nfe/nota.xml"},
      {"", "/dados/nfe/", "/dados/nfe/" + chave + "-nfe.xml"},
      {"", "", tmp_.Path() + "/" + chave + "-nfe.xml"},  // Arquivos().GetPathNFe()
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(std::string(k.nome) + " | " + k.pasta);
    EXPECT_EQ(nota.CalcularNomeArquivoCompleto(k.nome, k.pasta), k.esperado);
  }

  for (const char* id : {"", "NFe", "NFe35/../../etc/passwd"}) {
    SCOPED_TRACE(id);
    nota.NFe().infNFe.ID = id;
    EXPECT_EQ(ErroNotasFiscais([&] { nota.CalcularNomeArquivoCompleto("", "/dados"); }),
              "ID Inválido. Impossível Salvar XML");
  }
  // A text without a key (generating would have built one).
  nota.SetXMLOriginal("<NFe/>");
  EXPECT_EQ(ErroNotasFiscais([&] { nota.GravarXML(); }), "ID Inválido. Impossível Salvar XML");
}

TEST_F(NotasFiscais, GravarXMLSalvaPelaChaveNaPastaConfigurada) {
  NotaFiscal& nota = NovaNota(exemplos::NotaUmItem());
  ASSERT_TRUE(nota.GravarXML());
  const std::string chave = nota.NumID();
  EXPECT_TRUE(dfe::ChaveAcessoValida(chave)) << chave;
  const std::string arquivo = tmp_.Path() + "/" + chave + "-nfe.xml";
  EXPECT_EQ(nota.NomeArq(), arquivo);
  const std::string gravado = qvtest::ReadFile(arquivo);
  EXPECT_EQ(gravado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=", 0), 0u)
      << gravado.substr(0, 80);
  EXPECT_EQ(gravado, nota.XMLOriginal());
}

TEST_F(NotasFiscais, GravarXMLDaListaComUmNome) {
  NovaNota(exemplos::NotaUmItem()).NFe().Ide.nNF = 1;
  ASSERT_TRUE(notas_.GravarXML(tmp_.File("unica/nota.xml")));
  EXPECT_TRUE(rtl::FileExists(tmp_.File("unica/nota.xml")));

  // Several notes under one name: each under its own default name in that folder.
  NovaNota(exemplos::NotaUmItem()).NFe().Ide.nNF = 2;
  ASSERT_TRUE(notas_.GravarXML(tmp_.File("lote/nota.xml")));
  EXPECT_FALSE(rtl::FileExists(tmp_.File("lote/nota.xml")));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notas_.Items(i).NomeArq(), tmp_.File("lote/" + notas_.Items(i).NumID() + "-nfe.xml"));
    EXPECT_TRUE(rtl::FileExists(notas_.Items(i).NomeArq()));
  }
}

TEST_F(NotasFiscais, GravarTXTComecaPelaContagem) {
  EXPECT_FALSE(notas_.GravarTXT(tmp_.File("vazia.txt")));
  EXPECT_FALSE(rtl::FileExists(tmp_.File("vazia.txt")));
  notas_.Add();
  notas_.Add();
  ASSERT_TRUE(notas_.GravarTXT());
  rtl::TStringList linhas;
  linhas.LoadFromFile(tmp_.File("NFe.TXT"));
  ASSERT_GE(linhas.Count(), 1);
  EXPECT_EQ(linhas[0], "NOTA FISCAL|2");
}

TEST_F(NotasFiscais, GerarXMLGuardaTextoAlertasENomeNovo) {
  NotaFiscal& nota = NovaNota(exemplos::NotaUmItem());
  nota.NFe().Ide.natOp = "";  // a required field left empty
  nota.SetNomeArq(tmp_.File("sub/antigo.xml"));
  const std::string xml = nota.GerarXML();
  EXPECT_EQ(xml, nota.XMLOriginal());
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe", 0), 0u);
  EXPECT_NE(nota.Alertas().find("natOp"), std::string::npos) << nota.Alertas();
  EXPECT_EQ(nota.Alertas().substr(nota.Alertas().size() - 2), "\r\n");
  // The Id changed: the same folder, the default name.
  EXPECT_EQ(nota.NomeArq(), tmp_.File("sub/" + nota.NumID() + "-nfe.xml"));
}

TEST_F(NotasFiscais, TextoOriginalNormalizado) {
  NotaFiscal& nota = notas_.Add();
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<x>\xC3\xA7</x>";
  nota.SetXMLOriginal(utf8);
  EXPECT_EQ(nota.XMLOriginal(), utf8);

  nota.SetXMLOriginal("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>\xE7<Signature/></x>");
  EXPECT_EQ(nota.XMLOriginal(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>\xC3\xA7<Signature/></x>");
  EXPECT_EQ(nota.XMLAssinado(), nota.XMLOriginal());
  // The signature is told in any case of its letters, wherever it stands.
  for (const char* assinado : {"<x><SIGNATURE/></x>", "<x>a&lt;b<sIgNaTuRe Id=\"1\"/></x>"}) {
    SCOPED_TRACE(assinado);
    nota.SetXMLOriginal(assinado);
    EXPECT_EQ(nota.XMLAssinado(), nota.XMLOriginal());
  }

  // Without a declaration, as the list hands its notes over: UTF-8 kept, other bytes read
  // as Windows-1252; a declaration of UTF-8 in any case is kept as it is.
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  nota.SetXMLOriginal("<x>\xC3\xA7</x>");
  EXPECT_EQ(nota.XMLOriginal(), declaracao + "<x>\xC3\xA7</x>");
  nota.SetXMLOriginal("<x>\xE7</x>");
  EXPECT_EQ(nota.XMLOriginal(), declaracao + "<x>\xC3\xA7</x>");
  nota.SetXMLOriginal("<?xml version='1.0' ENCODING='Utf-8'?><x/>");
  EXPECT_EQ(nota.XMLOriginal(), "<?xml version='1.0' ENCODING='Utf-8'?><x/>");
}

// ---- Loading ------------------------------------------------------------------------------

// The text of an example note with that number, wrapped with a protocol when nProt is given.
std::string TextoDaNota(int nNF, const std::string& nProt = "", const std::string& xNome = "") {
  TNFe n = exemplos::NotaUmItem();
  n.Ide.nNF = nNF;
  if (!xNome.empty()) n.Emit.xNome = xNome;
  n.procNFe.nProt = nProt;
  n.procNFe.cStat = nProt.empty() ? 0 : 100;
  n.procNFe.tpAmb = dfe::taHomologacao;
  TNFeXmlWriter w(n);
  w.Opcoes().RetirarAcentos = false;
  w.GerarXml();
  return w.Document().Xml();
}

TEST_F(NotasFiscais, CarregaCadaNotaDoTextoNaOrdem) {
  const std::string nfe1 = TextoDaNota(1), nfe2 = TextoDaNota(2), nfe3 = TextoDaNota(3);
  const std::string proc4 = TextoDaNota(4, "135240000000004");
  const std::string proc5 = TextoDaNota(5, "135240000000005");
  struct Caso {
    const char* nome;
    std::string texto;
    std::vector<int> numeros;
    std::vector<std::string> protocolos;
  };
  const Caso kCasos[] = {
      {"três NFe", nfe1 + "\n" + nfe2 + "\n" + nfe3, {1, 2, 3}, {"", "", ""}},
      {"dois nfeProc", "<lote>" + proc4 + proc5 + "</lote>", {4, 5},
       {"135240000000004", "135240000000005"}},
      {"NFe antes de nfeProc", nfe1 + nfe2 + proc4, {1, 2, 4}, {"", "", "135240000000004"}},
      {"nfeProc entre NFe", nfe1 + proc5 + nfe3, {1, 5, 3}, {"", "135240000000005", ""}},
      {"nenhuma NFe", "<NFeX/><outro>NFe</outro>", {}, {}},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    notas_.Clear();
    const bool carregou =
        notas_.LoadFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + k.texto);
    EXPECT_EQ(carregou, !k.numeros.empty());
    ASSERT_EQ(notas_.Count(), static_cast<int>(k.numeros.size()));
    for (int i = 0; i < notas_.Count(); ++i) {
      const NotaFiscal& nota = notas_.Items(i);
      EXPECT_EQ(nota.NFe().Ide.nNF, k.numeros[i]);
      EXPECT_EQ(nota.NFe().procNFe.nProt, k.protocolos[i]);
      EXPECT_EQ(nota.XMLOriginal().find("<protNFe") != std::string::npos,
                !k.protocolos[i].empty());
    }
  }

  // Loading appends; a text without notes reports that it added none, and why.
  notas_.Clear();
  ASSERT_TRUE(notas_.LoadFromString(nfe1));
  EXPECT_EQ(notas_.MotivoCarga(), "");
  EXPECT_FALSE(notas_.LoadFromString("<semNotas/>"));
  EXPECT_EQ(notas_.MotivoCarga(), "nenhum elemento NFe, nfeProc ou procNFe encontrado no texto");
  EXPECT_EQ(notas_.Count(), 1);

  // A truncated note is never taken for a whole one, alone or after whole ones.
  const std::string truncada = nfe2.substr(0, nfe2.size() / 2);
  notas_.Clear();
  EXPECT_FALSE(notas_.LoadFromString(truncada));
  EXPECT_EQ(notas_.MotivoCarga(),
            "o elemento <NFe> que começa no caractere 1 não termina (falta </NFe>)");
  EXPECT_TRUE(notas_.LoadFromString(nfe1 + truncada));
  EXPECT_EQ(notas_.Count(), 1);
  EXPECT_NE(notas_.MotivoCarga().find("não termina (falta </NFe>)"), std::string::npos);
}

// Each note of a long text is found from where the last one ended: thousands load in one
// pass (the walk used to search the whole rest of the text again for every note).
TEST_F(NotasFiscais, TextoComMuitasNotas) {
  const std::string nfe = TextoDaNota(7);
  std::string texto;
  for (int i = 0; i < 3000; ++i) texto += nfe;
  ASSERT_TRUE(notas_.LoadFromString(texto));
  EXPECT_EQ(notas_.Count(), 3000);
  EXPECT_EQ(notas_.Items(2999).NFe().Ide.nNF, 7);
}

TEST_F(NotasFiscais, CodificacaoDoTextoCarregado) {
  const std::string utf8 = TextoDaNota(1, "", "AÇÚCAR ÚNICO LTDA");
  const std::string latin1 = rtl::Utf8ToCp1252(utf8);
  struct Caso {
    const char* nome;
    std::string bytes;
  };
  const Caso kCasos[] = {
      {"sem declaração: UTF-8", utf8},
      {"sem declaração: Windows-1252", latin1},
      {"marca de ordem UTF-8", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8},
      {"ISO-8859-1 declarado", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + latin1},
      {"windows-1252 declarado", "<?xml version='1.0' encoding='windows-1252'?>\n" + latin1},
  };
  for (const Caso& k : kCasos) {
    for (bool stream : {false, true}) {
      SCOPED_TRACE(std::string(k.nome) + (stream ? " (stream)" : " (texto)"));
      notas_.Clear();
      rtl::TStringStream s(k.bytes);
      s.SetPosition(s.Size());  // read from the start whatever the position
      ASSERT_TRUE(stream ? notas_.LoadFromStream(s) : notas_.LoadFromString(k.bytes));
      EXPECT_EQ(notas_.Items(0).NFe().Emit.xNome, "AÇÚCAR ÚNICO LTDA");
    }
  }
}

TEST_F(NotasFiscais, CarregaArquivo) {
  const std::string arquivo = tmp_.File("notas.xml");
  qvtest::WriteFile(arquivo, TextoDaNota(1) + TextoDaNota(2, "135240000000002"));
  notas_.Add();
  ASSERT_TRUE(notas_.LoadFromFile(arquivo));
  ASSERT_EQ(notas_.Count(), 3);
  EXPECT_EQ(notas_.Items(0).NomeArq(), "");
  EXPECT_EQ(notas_.Items(1).NomeArq(), arquivo);
  EXPECT_EQ(notas_.Items(2).NomeArq(), arquivo);
  EXPECT_EQ(notas_.Items(2).NFe().procNFe.cStat, 100);
  EXPECT_TRUE(notas_.Items(2).Confirmada());
  EXPECT_FALSE(notas_.Items(2).Cancelada());

  const std::string falta = tmp_.File("falta.xml");
  EXPECT_EQ(ErroNotasFiscais([&] { notas_.LoadFromFile(falta); }), "Arquivo: " + falta + " não encontrado.");
}

TEST_F(NotasFiscais, NotaQueNaoLeSaiDaLista) {
  const std::string valida = TextoDaNota(1);
  std::string quebrada = TextoDaNota(2);
  quebrada.replace(quebrada.find("<tpAmb>"), 7, "<tpAmX>");  // no longer parses
  EXPECT_THROW(notas_.LoadFromString(valida + quebrada), rtl::Exception);
  ASSERT_EQ(notas_.Count(), 1);
  EXPECT_EQ(notas_.Items(0).NFe().Ide.nNF, 1);
}

// ---- Signing and checks -------------------------------------------------------------------

TEST_F(NotasFiscais, AssinarNFCeComQRCodeForaDoInfNFe) {
  UsarCertificado();
  NotaFiscal& nota = NovaNota(exemplos::NotaNFCe());
  *nota.NFe().infNFeSupl = TinfNFeSupl{};
  nota.Assinar();

  const TNFe& n = nota.NFe();
  EXPECT_EQ(n.infNFeSupl->qrCode, QRCodeFixo(n));
  EXPECT_EQ(n.infNFeSupl->urlChave, kUrlConsulta);
  EXPECT_EQ(n.signature.URI, "#" + n.infNFe.ID);
  EXPECT_FALSE(n.signature.DigestValue.empty() || n.signature.SignatureValue.empty() ||
               n.signature.X509Certificate.empty());

  const std::string assinado = nota.XMLAssinado();
  EXPECT_EQ(assinado, nota.XMLOriginal());
  const std::size_t fimInf = assinado.find("</infNFe>");
  const std::size_t supl = assinado.find("<infNFeSupl>");
  const std::size_t assinatura = assinado.find("<Signature");
  ASSERT_NE(supl, std::string::npos);
  EXPECT_LT(fimInf, supl);
  EXPECT_LT(supl, assinatura);
  EXPECT_NE(assinado.find(QRCodeFixo(n)), std::string::npos);

  EXPECT_TRUE(nota.VerificarAssinatura()) << nota.ErroValidacao();
  // Signing saves the signed text under the default name.
  EXPECT_EQ(qvtest::ReadFile(tmp_.File(nota.NumID() + "-nfe.xml")), assinado);

  // A changed content no longer verifies, and says why.
  std::string alterado = assinado;
  alterado.replace(alterado.find("<vNF>"), 5, "<vNF>1");
  nota.SetXMLOriginal(alterado);
  EXPECT_FALSE(nota.VerificarAssinatura());
  EXPECT_EQ(nota.ErroValidacao().rfind("Falha na validação da assinatura da nota: 1234\r\n", 0),
            0u)
      << nota.ErroValidacao();

  if (!exemplos::Executar("command -v xmlsec1").valido)
    GTEST_SKIP() << "xmlsec1 not installed (scripts/deps installs it)";
  const std::string arquivo = tmp_.File("assinado.xml");
  qvtest::WriteFile(arquivo, assinado);
  const exemplos::TResultadoSchema r =
      exemplos::Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
                         "' --id-attr:Id infNFe '" + arquivo + "'");
  EXPECT_TRUE(r.valido) << r.mensagens;
}

TEST_F(NotasFiscais, AssinarNFeSemQRCodeESemGravarQuandoSoProcessadas) {
  UsarCertificado();
  Conf().Arquivos().SetSalvarApenasNFeProcessadas(true);
  NotaFiscal& nota = NovaNota(exemplos::NotaUmItem());
  nota.Assinar();
  EXPECT_EQ(nota.NFe().infNFeSupl->qrCode, "");
  EXPECT_EQ(nota.XMLAssinado().find("infNFeSupl"), std::string::npos);
  EXPECT_TRUE(nota.VerificarAssinatura()) << nota.ErroValidacao();
  EXPECT_FALSE(rtl::FileExists(tmp_.File(nota.NumID() + "-nfe.xml")));

  NotaFiscal& outra = NovaNota(exemplos::NotaUmItem());
  outra.NFe().Emit.CNPJCPF = exemplos::kCNPJEmitente;  // another company's note
  EXPECT_EQ(ErroNotasFiscais([&] { outra.Assinar(); }),
            "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

TEST_F(NotasFiscais, ValidarSemNFeNoTexto) {
  NotaFiscal& nota = notas_.Add();
  nota.NFe().Ide.nNF = 321;
  nota.SetXMLOriginal("<nada/>");
  for (bool completo : {true, false}) {
    SCOPED_TRACE(completo);
    Conf().Geral().SetExibirErroSchema(completo);
    const std::string erro = ErroNotasFiscais([&] { nota.Validar(); });
    EXPECT_EQ(nota.ErroValidacao(), "Falha na validação dos dados da nota: 321\r\n");
    EXPECT_EQ(nota.ErroValidacaoCompleto(), nota.ErroValidacao() + "\r\nNFe não encontrada no XML");
    EXPECT_EQ(erro, completo ? nota.ErroValidacaoCompleto() : nota.ErroValidacao());
  }
}

TEST_F(NotasFiscais, ValidarPeloSchemaLimpaOsErrosAnteriores) {
  QV_REQUIRE_SCHEMAS();
  UsarCertificado();
  componente_.schema_ =
      qvtest::SchemasDir() + "/nfe/" + exemplos::kPacoteClassico + "/nfe_v4.00.xsd";
  NotaFiscal& nota = NovaNota(exemplos::NotaUmItem());
  nota.SetXMLOriginal("<nada/>");
  EXPECT_THROW(nota.Validar(), ERUViNFeException);
  nota.Assinar();
  EXPECT_NO_THROW(nota.Validar()) << nota.ErroValidacaoCompleto();
  EXPECT_EQ(componente_.layOut_, LayNfeAutorizacao);
  EXPECT_EQ(nota.ErroValidacao(), "");
  EXPECT_EQ(nota.ErroValidacaoCompleto(), "");

  nota.NFe().Ide.natOp = "";  // required by the schema
  nota.GerarXML();
  EXPECT_THROW(nota.Validar(), ERUViNFeException);
  EXPECT_NE(nota.ErroValidacaoCompleto().find("natOp"), std::string::npos)
      << nota.ErroValidacaoCompleto();
}

TEST_F(NotasFiscais, ChecagensDaLista) {
  struct Caso {
    TpcnModeloDF modelo;
    const char* mensagem;
  };
  const Caso kCasos[] = {{moNFe, "Nenhuma NFe carregada"}, {moNFCe, "Nenhuma NFCe carregada"}};
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.mensagem);
    Conf().Geral().SetModeloDF(k.modelo);
    std::string erros = "anterior";
    EXPECT_FALSE(notas_.VerificarAssinatura(erros));
    EXPECT_EQ(erros, k.mensagem);
  }

  std::string erros = "anterior";
  EXPECT_TRUE(notas_.ValidarRegrasdeNegocios(erros));
  EXPECT_EQ(erros, "");
  // Two blank notes fail the same rules with the same text: it is listed once.
  notas_.Add();
  notas_.Add();
  EXPECT_FALSE(notas_.ValidarRegrasdeNegocios(erros));
  ASSERT_NE(notas_.Items(0).ErroRegrasdeNegocios(), "");
  EXPECT_EQ(erros, notas_.Items(0).ErroRegrasdeNegocios() + "\r\n");
}

// ---- Printing, mail and interchange -------------------------------------------------------

TEST_F(NotasFiscais, ImprimirExigeODANFE) {
  NotaFiscal& nota = notas_.Add();
  EXPECT_EQ(ErroNotasFiscais([&] { nota.Imprimir(); }), "Componente DANFe não associado.");
  Conf().Geral().SetModeloDF(moNFCe);
  EXPECT_EQ(ErroNotasFiscais([&] { nota.ImprimirPDF(); }), "Componente DANFCe não associado.");
  EXPECT_EQ(ErroNotasFiscais([&] { notas_.Imprimir(); }), "Componente DANFE não associado.");
  EXPECT_EQ(ErroNotasFiscais([&] { notas_.ImprimirResumidoPDF(); }), "Componente DANFE não associado.");
}

TEST_F(NotasFiscais, ImprimirPDFDaNotaPelaPosicao) {
  struct Caso {
    const char* classe;
    int indice;  // of the second note
  };
  const Caso kCasos[] = {{"TRUViNFeDANFEFR", 2}, {"TRUViNFeDANFCEFR", 2}, {"TRUViNFeDANFeRL", 1}};
  notas_.Add().NFe().Ide.nNF = 10;
  notas_.Add().NFe().Ide.nNF = 20;
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.classe);
    TDANFETeste danfe(k.classe, tmp_.File("danfe.pdf"));
    componente_.danfe_ = &danfe;
    notas_.Items(1).ImprimirPDF();
    EXPECT_EQ(danfe.indice_, k.indice);
    notas_.ImprimirCancelado();
    rtl::TStringStream pdf("antigo");
    EXPECT_TRUE(notas_.Items(0).ImprimirPDF(pdf));
    EXPECT_EQ(pdf.DataString(), "%PDF-1.4");
    EXPECT_EQ(danfe.chamadas_,
              (std::vector<std::string>{"PDF:20", "Cancelado:todas", "PDF stream:10"}));
  }
  componente_.danfe_ = nullptr;
}

TEST_F(NotasFiscais, EnviarEmailComXMLEPDF) {
  NotaFiscal& nota = NovaNota(exemplos::NotaUmItem());
  EXPECT_EQ(ErroNotasFiscais([&] { nota.EnviarEmail("cliente@example.com", "NF-e"); }),
            "Componente ZORiDudi não associado");

  TEmailTeste email;
  componente_.SetMAIL(&email);
  const std::string pdf = tmp_.File("danfe.pdf");
  TDANFETeste danfe("TRUViNFeDANFeRL", pdf);
  componente_.danfe_ = &danfe;
  rtl::TStringList anexos;
  anexos.Add(tmp_.File("boleto.pdf"));
  for (bool manter : {true, false}) {
    SCOPED_TRACE(manter);
    email.anexos_.clear();
    nota.EnviarEmail("cliente@example.com", "NF-e", nullptr, true, nullptr, &anexos, nullptr,
                     manter);
    EXPECT_EQ(email.enviados_, manter ? 1 : 2);
    EXPECT_EQ(email.para_, "cliente@example.com");
    EXPECT_EQ(email.anexos_,
              (std::vector<std::string>{nota.NumID() + "-nfe.xml=" + nota.XMLOriginal(),
                                        tmp_.File("boleto.pdf") + " (ausente)",
                                        pdf + " (existe)"}));
    EXPECT_EQ(rtl::FileExists(pdf), manter);
  }
  componente_.SetMAIL(nullptr);
  componente_.danfe_ = nullptr;
}

TEST_F(NotasFiscais, IniEJSONPeloIntercambio) {
  Conf().Geral().SetVersaoDF(ve400);
  Conf().WebServices().SetAmbiente(dfe::taHomologacao);
  Conf().Geral().SetFormaEmissao(dfe::teSVCAN);
  EXPECT_EQ(notas_.GerarIni(), "");
  ASSERT_TRUE(notas_.LoadFromIni("[Identificacao]"));
  EXPECT_EQ(componente_.intercambio_.versaoDF, ve400);
  EXPECT_EQ(componente_.intercambio_.ambiente, 2);
  EXPECT_EQ(componente_.intercambio_.tpEmis, 6);
  EXPECT_NE(notas_.Items(0).XMLOriginal().find("<nNF>77</nNF>"), std::string::npos);
  EXPECT_EQ(notas_.GerarIni(), "[Identificacao]\r\nnNF=77");

  ASSERT_TRUE(notas_.LoadFromJSON("{}"));
  EXPECT_EQ(notas_.Items(1).GerarJSON(), "{\"nNF\":88}");
  EXPECT_EQ(notas_.GerarJSON(), "{\"nNF\":77}");

  componente_.intercambio_.falhar = true;
  EXPECT_EQ(ErroNotasFiscais([&] { notas_.LoadFromIni("x"); }), "INI inválido");
  EXPECT_EQ(notas_.Count(), 2);
}

}  // namespace
}  // namespace nfe
