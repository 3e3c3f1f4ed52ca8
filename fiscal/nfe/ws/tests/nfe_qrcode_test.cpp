#include "fiscal/nfe/ws/nfe_qrcode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/recursos_nfe.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"


namespace nfe {
namespace {

// Expected hashes: `printf '%s' "<text>" | sha1sum`, the hex forms `xxd -p`.
constexpr const char* kCSC = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
constexpr const char* kDigest = "sPHhDBX0Vy6bM3zB8U0a2d3YJSQ=";
// SP, NFC-e 65, series 1; emission type 1 (online) and 9 (offline); RJ online.
constexpr const char* kChaveSP = "35240511222333000181650010000001231123456788";
constexpr const char* kChaveSPOffline = "35240511222333000181650010000001249123456799";
constexpr const char* kChaveRJ = "33240511222333000181650010000001251123456702";
constexpr const char* kBaseSPH = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";

// A component with the NF-e configuration and the built-in services INI.
class TComponente : public dfe::TRUViDFe {
public:
  TComponente()
      : dfe::TRUViDFe([](dfe::TRUViDFe& d) { return std::make_unique<TConfiguracoesNFe>(&d); }) {
    RegistrarRecursosNFe();
    Conf().Arquivos().SetIniServicos("");
    Conf().Geral().SetModeloDF(moNFCe);
    Conf().Geral().SetCSC(kCSC);
    Conf().Geral().SetIdCSC("000001");
    Conf().WebServices().TimeZoneConf().SetModoDeteccao(dfe::tzManual);
    Conf().WebServices().TimeZoneConf().SetTimeZoneStr("-03:00");
  }
  TConfiguracoesNFe& Conf() { return static_cast<TConfiguracoesNFe&>(Configuracoes()); }
  std::string QRCode(const TNFe& n) { return TNFeQRCode(*this, Conf()).GetURLQRCode(n); }
};

TNFe NFCe(const std::string& chave) {
  TNFe n;
  n.infNFe.ID = "NFe" + chave;
  n.infNFe.Versao = 4.0;
  n.Ide.modelo = 65;
  n.Ide.cUF = std::stoi(chave.substr(0, 2));
  n.Ide.tpAmb = dfe::taHomologacao;
  n.Ide.dEmi = rtl::EncodeDateTime(2024, 5, 10, 14, 30, 0, 0);
  n.Dest.CNPJCPF = "123.456.789-09";
  n.Total.ICMSTot.vNF = rtl::Currency(15.5);
  n.Total.ICMSTot.vICMS = rtl::Currency(2.79);
  n.signature.DigestValue = kDigest;
  return n;
}

TEST(AjustarVersaoQRCode, SegueOLeiauteDaNota) {
  struct Caso {
    TpcnVersaoQrCode configurada;
    TpcnVersaoDF leiaute;
    TpcnVersaoQrCode esperada;
  };
  const Caso kCasos[] = {
      {veqr000, ve400, veqr100}, {veqr100, ve400, veqr100}, {veqr200, ve400, veqr200},
      {veqr300, ve400, veqr300}, {veqr300, ve310, veqr000}, {veqr200, ve200, veqr000},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(int(c.configurada) * 10 + int(c.leiaute));
    EXPECT_EQ(AjustarVersaoQRCode(c.configurada, c.leiaute), c.esperada);
  }
}

TEST(NFeQRCode, Versao2OnlineTemChaveAmbienteTokenSemZerosEHash) {
  TComponente c;
  EXPECT_EQ(c.QRCode(NFCe(kChaveSP)), std::string(kBaseSPH) + "?p=" + kChaveSP +
                                          "|2|2|1|B6D6FF06C680E07262E8556F1B6AEAC45EECEDB3");
}

TEST(NFeQRCode, Versao2OfflineAcrescentaDiaValorEDigestEmHexaMinusculoEmSP) {
  TComponente c;
  EXPECT_EQ(c.QRCode(NFCe(kChaveSPOffline)),
            std::string(kBaseSPH) + "?p=" + kChaveSPOffline +
                "|2|2|10|15.50|7350486844425830567936624d337a4238553061326433594a53513d|1|"
                "CC80387121E1145934FCC6691FC73AF2F7B99941");
}

TEST(NFeQRCode, Versao3OnlineSoChaveEAmbienteSemCSC) {
  TComponente c;
  c.Conf().Geral().SetVersaoQRCode(veqr300);
  c.Conf().Geral().SetCSC("");
  c.Conf().Geral().SetIdCSC("");
  EXPECT_EQ(c.QRCode(NFCe(kChaveSP)), std::string(kBaseSPH) + "?p=" + kChaveSP + "|3|2");
}

TEST(NFeQRCode, Versao3OfflineAssinaComOCertificadoDaEmpresa) {
  TComponente c;
  c.Conf().Geral().SetVersaoQRCode(veqr300);
  c.Conf().Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Conf().Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  c.Conf().Certificados().SetSenha(qvtest::kPkiPassword);
  const std::string campos = std::string(kChaveSPOffline) + "|3|2|10|15.50|2|12345678909";
  const std::string qr = c.QRCode(NFCe(kChaveSPOffline));
  const std::string inicio = std::string(kBaseSPH) + "?p=" + campos + "|";
  ASSERT_EQ(qr.substr(0, inicio.size()), inicio);

  // The signature of the fields, checked by openssl with the certificate's public key.
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("campos"), campos);
  qvtest::WriteFile(dir.File("sig.b64"), qr.substr(inicio.size()));
  const std::string cmd = "cd '" + dir.Path() +
                          "' && base64 -d sig.b64 > sig && openssl x509 -in '" +
                          qvtest::PkiFile("client.pem") +
                          "' -pubkey -noout > pub.pem && openssl dgst -sha1 -verify pub.pem "
                          "-signature sig campos > out 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << qvtest::ReadFile(dir.File("out"));
}

TEST(NFeQRCode, Versao1HexaMinusculoEmSPComHashMaiusculo) {
  TComponente c;
  c.Conf().Geral().SetVersaoQRCode(veqr000);  // layout 4.00 turns it into version 1
  EXPECT_EQ(c.QRCode(NFCe(kChaveSP)),
            std::string(kBaseSPH) + "?chNFe=" + kChaveSP +
                "&nVersao=100&tpAmb=2&cDest=12345678909"
                "&dhEmi=323032342d30352d31305431343a33303a30302d30333a3030&vNF=15.50&vICMS=2.79"
                "&digVal=7350486844425830567936624d337a4238553061326433594a53513d&cIdToken=000001"
                "&cHashQRCode=4E56C8866E47A00E4A216BB405ED67C78C252C30");
}

// The time hashed is the one the note carries: a note read keeps the offset it came with.
TEST(NFeQRCode, Versao1UsaOFusoComQueANotaFoiLida) {
  TComponente c;
  c.Conf().Geral().SetVersaoQRCode(veqr100);
  TNFe n = NFCe(kChaveSP);
  n.Ide.dhEmiFuso.Guardar(n.Ide.dEmi, "-02:00");
  // "2024-05-10T14:30:00-02:00"
  EXPECT_NE(c.QRCode(n).find("&dhEmi=323032342d30352d31305431343a33303a30302d30323a3030&"),
            std::string::npos);
}

TEST(NFeQRCode, Versao1SemDestinatarioEEnderecoComInterrogacao) {
  TComponente c;
  c.Conf().Geral().SetVersaoQRCode(veqr100);
  c.Conf().WebServices().Params().SetText("[NFCe_RJ_H]\nURL-QRCode=https://rj.example/qr?x=1\n");
  TNFe n = NFCe(kChaveRJ);
  n.Dest.CNPJCPF = "";
  EXPECT_EQ(c.QRCode(n),
            std::string("https://rj.example/qr?x=1&chNFe=") + kChaveRJ +
                "&nVersao=100&tpAmb=2"
                "&dhEmi=323032342D30352D31305431343A33303A30302D30333A3030&vNF=15.50&vICMS=2.79"
                "&digVal=7350486844425830567936624D337A4238553061326433594A53513D&cIdToken=000001"
                "&cHashQRCode=75BEB5E56C3CF2773989C9193CB5852DC02946A5");
}

TEST(NFeQRCode, ValoresAvulsosDaVersao3UsamOTextoDaVersao2ComDigito3) {
  TComponente c;
  c.Conf().Geral().SetVersaoQRCode(veqr300);
  const std::string qr = TNFeQRCode(c, c.Conf())
                             .GetURLQRCode(35, dfe::taHomologacao, kChaveSP, " 12345678909 ",
                                           rtl::EncodeDate(2024, 5, 10), rtl::Currency(15.5),
                                           rtl::Currency(0), kDigest, 4.0);
  EXPECT_EQ(qr, std::string(kBaseSPH) + "?p=" + kChaveSP +
                    "|3|2|1|DDD0AE82E1AAC48CFF27AC28B721187085B141F3");
}

TEST(NFeQRCode, CSCOuIdVazioNasVersoes1E2EErroClaro) {
  struct Caso {
    TpcnVersaoQrCode versao;
    const char* csc;
    const char* id;
    const char* mensagem;
  };
  const Caso kCasos[] = {
      {veqr200, "", "000001", "CSC não informado: o QR-Code versão 2"},
      {veqr200, kCSC, "", "Identificador do CSC não informado: o QR-Code versão 2"},
      {veqr200, kCSC, "000000", "Identificador do CSC não informado"},
      {veqr100, "  ", "000001", "CSC não informado: o QR-Code versão 1"},
  };
  for (const Caso& caso : kCasos) {
    SCOPED_TRACE(std::string(caso.csc) + "/" + caso.id);
    TComponente c;
    c.Conf().Geral().SetVersaoQRCode(caso.versao);
    c.Conf().Geral().SetCSC(caso.csc);
    c.Conf().Geral().SetIdCSC(caso.id);
    try {
      c.QRCode(NFCe(kChaveSP));
      ADD_FAILURE() << "no exception";
    } catch (const dfe::ERUViDFeException& e) {
      EXPECT_NE(std::string(e.what()).find(caso.mensagem), std::string::npos) << e.what();
    }
  }
}

TEST(NFeQRCode, ChaveQueNaoTem44DigitosERecusada) {
  TComponente c;
  TNFe n = NFCe(kChaveSP);
  n.infNFe.ID = "NFe3524051122233300018165001000000123112345678";
  EXPECT_THROW(c.QRCode(n), dfe::ERUViDFeException);
}

TEST(NFeQRCode, EnderecoDeConsultaPorEstadoAmbienteEModelo) {
  struct Caso {
    TpcnModeloDF modelo;
    int cUF;
    dfe::TRUViTipoAmbiente ambiente;
    double leiaute;
    const char* esperado;
  };
  const char* portal =
      "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&"
      "tipoConteudo=7PhJ+gAVw2g=";
  const Caso kCasos[] = {
      {moNFCe, 35, dfe::taHomologacao, 4.0,
       "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"},
      {moNFCe, 35, dfe::taProducao, 4.0, "https://www.nfce.fazenda.sp.gov.br/consulta"},
      // BA sends through SVRS but keeps its own page; layout 3.10 asks for QR version 0.
      {moNFCe, 29, dfe::taProducao, 3.10, "http://www.sefaz.ba.gov.br/nfce/consulta"},
      {moNFCe, 31, dfe::taHomologacao, 4.0, "http://hnfce.fazenda.mg.gov.br/nfce/consulta"},
      {moNFe, 43, dfe::taProducao, 4.0, portal},
  };
  for (const Caso& caso : kCasos) {
    SCOPED_TRACE(caso.cUF);
    TComponente c;
    c.Conf().Geral().SetModeloDF(caso.modelo);
    EXPECT_EQ(TNFeQRCode(c, c.Conf()).GetURLConsultaNFCe(caso.cUF, caso.ambiente, caso.leiaute),
              caso.esperado);
  }
}

}  // namespace
}  // namespace nfe
