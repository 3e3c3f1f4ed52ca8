// The NF-e component against the local tax authority (tests/peers/sefaz_peer.h) over HTTPS
// with the test PKI's certificate: every service, from the status to the distribution.
// Each request the component sent is judged afterwards by xmllint against its official
// schema; events and voidings are verified by xmlsec1; processed documents by their schemas.
#include "fiscal/nfe/nfe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/tests/nfe_componente_teste.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/ret_cons_cad.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

using teste::kCNPJCertificado;

// The official schema of each request, by the service that received it.
std::string SchemaDoPedido(const qvtest::TSefazRequest& r) {
  if (r.Service == "NFeStatusServico4") return "4.00-PL_010d/consStatServ_v4.00.xsd";
  if (r.Service == "NFeAutorizacao4") return "4.00-PL_010d/enviNFe_v4.00.xsd";
  if (r.Service == "NFeRetAutorizacao4") return "4.00-PL_010d/consReciNFe_v4.00.xsd";
  if (r.Service == "NFeConsultaProtocolo4") return "4.00-PL_010d/consSitNFe_v4.00.xsd";
  if (r.Service == "NFeInutilizacao4") return "4.00-PL_010d/inutNFe_v4.00.xsd";
  if (r.Service == "CadConsultaCadastro4") return "conscad-2.00/consCad_v2.00.xsd";
  if (r.Service == "NFeDistribuicaoDFe") return "distdfe-1.01/distDFeInt_v1.01.xsd";
  if (r.Service == "NFeRecepcaoEvento4")
    return r.Message.find("<tpEvento>110111</tpEvento>") != std::string::npos
               ? "evento-cancelamento-1.00/envEventoCancNFe_v1.00.xsd"
               : "evento-cce-1.00/envCCe_v1.00.xsd";
  return "";
}

class ComponenteSefaz : public ::testing::Test {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    peer_ = std::make_unique<qvtest::TSefazPeer>();
    teste::Configurar(nfe_, tmp_.Path());
    TConfiguracoesNFe& c = nfe_.Configuracoes();
    c.WebServices().Params().SetText(peer_->ServicosIni());
    nfe_.CarregarIniServicos(false);
    c.WebServices().SetTimeOut(20000);
    c.Arquivos().SetSalvarEvento(true);
  }

  void TearDown() override {
    if (!peer_) return;
    for (const qvtest::TSefazRequest& r : peer_->Requests()) {
      SCOPED_TRACE(r.Service);
      const std::string schema = SchemaDoPedido(r);
      ASSERT_FALSE(schema.empty());
      const size_t barra = schema.find('/');
      const exemplos::TResultadoSchema v = exemplos::ValidarSchema(
          r.Message, schema.substr(0, barra), schema.substr(barra + 1));
      EXPECT_TRUE(v.valido) << v.mensagens << r.Message;
    }
  }

  // The note of number nNF authorised in a synchronous lot.
  NotaFiscal& Autorizada(int nNF) {
    nfe_.NotasFiscais().Clear();
    NotaFiscal& nota = teste::NovaNota(nfe_, nNF);
    EXPECT_TRUE(nfe_.Enviar(nNF, false, true));
    EXPECT_TRUE(nota.Confirmada());
    return nota;
  }

  exemplos::TResultadoSchema Schema(const std::string& xml, const std::string& caminho) {
    const size_t barra = caminho.find('/');
    return exemplos::ValidarSchema(xml, caminho.substr(0, barra), caminho.substr(barra + 1));
  }

  // The authorised note: its protocol's key and digest are the note's own, and the
  // processed document it now holds is valid and saved under its default name.
  void ConferirAutorizada(NotaFiscal& nota) {
    const TProcDFe& p = nota.NFe().procNFe;
    EXPECT_EQ(p.cStat, 100);
    EXPECT_FALSE(p.nProt.empty());
    EXPECT_EQ(p.chDFe, nota.NumID());
    EXPECT_EQ(p.digVal, nota.NFe().signature.DigestValue);
    const exemplos::TResultadoSchema v =
        Schema(nota.XMLOriginal(), "4.00-PL_010d/procNFe_v4.00.xsd");
    EXPECT_TRUE(v.valido) << v.mensagens;
    EXPECT_EQ(qvtest::ReadFile(nota.CalcularNomeArquivoCompleto()), nota.XMLOriginal());
  }

  qvtest::TTempDir tmp_;
  std::unique_ptr<qvtest::TSefazPeer> peer_;
  TRUViNFe nfe_;
};

TEST_F(ComponenteSefaz, StatusDoServico107) {
  TNFeStatusServico& status = nfe_.WebServices().StatusServico();
  EXPECT_TRUE(status.Executar());
  EXPECT_EQ(status.cStat(), 107);
  EXPECT_EQ(status.cUF(), 35);
  EXPECT_NE(status.dhRecbto(), 0);
  EXPECT_EQ(nfe_.Status(), stIdle);
}

TEST_F(ComponenteSefaz, LoteSincronoEAssincronoRecebemProtocoloDaPropriaNota) {
  ConferirAutorizada(Autorizada(1));
  ASSERT_EQ(peer_->RequestsTo("NFeAutorizacao4").size(), 1u);
  EXPECT_EQ(peer_->RequestsTo("NFeAutorizacao4")[0].CStat, 104);

  // Asynchronous and compressed: received (103), still in processing (105) once, then
  // processed (104).
  peer_->SetReceiptQueriesInProcessing(1);
  nfe_.NotasFiscais().Clear();
  NotaFiscal& nota = teste::NovaNota(nfe_, 2);
  EXPECT_TRUE(nfe_.Enviar(2, false, false, true));
  ASSERT_EQ(peer_->RequestsTo("NFeAutorizacao4").size(), 2u);
  EXPECT_NE(peer_->RequestsTo("NFeAutorizacao4")[1].Body.find("nfeDadosMsgZip"), std::string::npos);
  EXPECT_EQ(nfe_.WebServices().Enviar().cStat(), 103);
  EXPECT_FALSE(nfe_.WebServices().Enviar().Recibo().empty());
  EXPECT_EQ(nfe_.WebServices().Retorno().cStat(), 100);
  std::vector<int> recibo;
  for (const qvtest::TSefazRequest& r : peer_->RequestsTo("NFeRetAutorizacao4"))
    recibo.push_back(r.CStat);
  EXPECT_EQ(recibo, (std::vector<int>{105, 104}));
  ConferirAutorizada(nota);
}

TEST_F(ComponenteSefaz, RejeicaoFicaNaNotaComoDado) {
  peer_->RejectNextNote(301, "Uso Denegado: Irregularidade fiscal do emitente");
  NotaFiscal& nota = teste::NovaNota(nfe_, 3);
  EXPECT_EQ(teste::Erro([&] { nfe_.Enviar(3, false, false); }),
            "Nota(s) não confirmadas:\r\n3->301-Uso Denegado: Irregularidade fiscal do "
            "emitente\r\n");
  EXPECT_EQ(nota.cStat(), 301);
  EXPECT_EQ(nota.Msg(), "Uso Denegado: Irregularidade fiscal do emitente");
  EXPECT_FALSE(nota.Confirmada());
  EXPECT_TRUE(nota.NFe().procNFe.nProt.empty());
  EXPECT_EQ(nota.XMLOriginal().find("<nfeProc"), std::string::npos);
}

TEST_F(ComponenteSefaz, RespostaPerdidaDepoisDuplicidadeEConsultaDoProtocolo) {
  peer_->DropNextLotReply();
  NotaFiscal& nota = teste::NovaNota(nfe_, 4);
  EXPECT_NE(teste::Erro([&] { nfe_.Enviar(4, false, true); }), "(nenhum erro)");
  EXPECT_FALSE(nota.Confirmada());

  // The authority has the note already: 204, as data of the lot service.
  EXPECT_NE(teste::Erro([&] { nfe_.Enviar(4, false, true); }).find("Duplicidade de NF-e"),
            std::string::npos);
  EXPECT_EQ(nfe_.WebServices().Enviar().cStat(), 204);
  EXPECT_FALSE(nota.Confirmada());

  EXPECT_TRUE(nfe_.Consultar());
  EXPECT_EQ(nfe_.WebServices().Consulta().cStat(), 100);
  ConferirAutorizada(nota);

  // The same number under another key: 539.
  nfe_.NotasFiscais().Clear();
  NotaFiscal& outra = teste::NovaNota(nfe_, 4);
  outra.NFe().Ide.cNF = 87654321;
  EXPECT_NE(teste::Erro([&] { nfe_.Enviar(4, false, true); }).find("diferença na Chave de Acesso"),
            std::string::npos);
  EXPECT_EQ(nfe_.WebServices().Enviar().cStat(), 539);
  EXPECT_FALSE(outra.Confirmada());
}

TEST_F(ComponenteSefaz, CartaDeCorrecaoECancelamentosAssinadosESalvos) {
  const std::string chave = Autorizada(5).NumID();

  TInfEvento& carta = nfe_.CartaCorrecao().CCe().Evento().New().InfEvento;
  carta.chNFe = chave;
  carta.CNPJ = kCNPJCertificado;
  carta.dhEvento = rtl::Now();
  carta.nSeqEvento = 1;
  carta.detEvento.xCorrecao = "Correcao do endereco de entrega do destinatario";
  EXPECT_TRUE(nfe_.EnviarCartaCorrecao(1));

  EXPECT_TRUE(nfe_.Cancelamento("Cancelamento por erro de digitacao", 2));

  const std::string outra = Autorizada(6).NumID();
  peer_->SetLateCancellation(true);
  EXPECT_TRUE(nfe_.Cancelamento("Cancelamento por erro de digitacao", 3));

  struct Caso {
    const char* nome;
    size_t pedido;  // among the peer's event requests
    const char* tpEvento;
    std::string chave;
    int cStat;
    const char* schemaProcessado;
  };
  const Caso kCasos[] = {
      {"carta", 0, "110110", chave, 135, "evento-cce-1.00/procCCeNFe_v1.00.xsd"},
      {"cancelamento", 1, "110111", chave, 135,
       "evento-cancelamento-1.00/procEventoCancNFe_v1.00.xsd"},
      {"fora do prazo", 2, "110111", outra, 155,
       "evento-cancelamento-1.00/procEventoCancNFe_v1.00.xsd"},
  };
  const std::vector<qvtest::TSefazRequest> pedidos = peer_->RequestsTo("NFeRecepcaoEvento4");
  ASSERT_EQ(pedidos.size(), 3u);
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(pedidos[c.pedido].CStat, 128);
    qvtest::WriteFile(tmp_.File("pedido.xml"), pedidos[c.pedido].Message);
    const exemplos::TResultadoSchema assinaturaPedido =
        teste::VerificarAssinatura(tmp_.File("pedido.xml"), "infEvento");
    EXPECT_TRUE(assinaturaPedido.valido) << assinaturaPedido.mensagens;

    // The processed event is named after the event's Id and kept beside its answer.
    const std::string id = std::string("ID") + c.tpEvento + c.chave + "01";
    const std::string arquivo =
        rtl::IncludeTrailingPathDelimiter(nfe_.Configuracoes().Arquivos().GetPathEvento(
            c.pedido == 0 ? dfe::teCCe : dfe::teCancelamento, kCNPJCertificado)) +
        dfe::ChaveSemPrefixo(id) + "-procEventoNFe.xml";
    ASSERT_TRUE(rtl::FileExists(arquivo)) << arquivo;
    const std::string processado = qvtest::ReadFile(arquivo);
    EXPECT_NE(processado.find("<cStat>" + std::to_string(c.cStat) + "</cStat>"),
              std::string::npos);
    const exemplos::TResultadoSchema schema = Schema(processado, c.schemaProcessado);
    EXPECT_TRUE(schema.valido) << schema.mensagens << processado;
    const exemplos::TResultadoSchema assinatura =
        teste::VerificarAssinatura(arquivo, "infEvento");
    EXPECT_TRUE(assinatura.valido) << assinatura.mensagens;
  }
  const TRetInfEvento& ultimo = nfe_.EventoNFe().Evento().Items(0).RetInfEvento;
  EXPECT_EQ(ultimo.cStat, 155);
  EXPECT_EQ(qvtest::ReadFile(ultimo.NomeArquivo), ultimo.XML);

  // The query now reports the note cancelled, with the cancellation's protocol.
  EXPECT_TRUE(nfe_.Consultar(outra));
  EXPECT_TRUE(TRUViNFe::CstatCancelada(nfe_.WebServices().Consulta().cStat()));
  EXPECT_EQ(nfe_.WebServices().Consulta().Protocolo(), ultimo.nProt);
}

TEST_F(ComponenteSefaz, InutilizacaoCadastroEDistribuicao) {
  EXPECT_TRUE(nfe_.Inutilizar("12.345.678/0001-95", "Numeracao pulada por falha do sistema", 2024,
                              1, 10, 20));
  const TNFeInutilizacao& inu = nfe_.WebServices().Inutilizacao();
  EXPECT_EQ(inu.cStat(), 102);
  // The Id the layout defines: state, year, CNPJ, model, series, first and last numbers.
  const std::string id = "35241234567800019555001000000010000000020";
  const std::string pedido = nfe_.Configuracoes().Arquivos().PathSalvar() + id + "-ped-inu.xml";
  ASSERT_TRUE(rtl::FileExists(pedido)) << pedido;
  const exemplos::TResultadoSchema assinatura = teste::VerificarAssinatura(pedido, "infInut");
  EXPECT_TRUE(assinatura.valido) << assinatura.mensagens;
  EXPECT_EQ(rtl::ExtractFileName(inu.NomeArquivo()), id + "-procInutNFe.xml");
  EXPECT_EQ(qvtest::ReadFile(inu.NomeArquivo()), inu.XML_ProcInutNFe());
  const exemplos::TResultadoSchema proc =
      Schema(inu.XML_ProcInutNFe(), "4.00-PL_010d/procInutNFe_v4.00.xsd");
  EXPECT_TRUE(proc.valido) << proc.mensagens;

  TNFeConsultaCadastro& cadastro = nfe_.WebServices().ConsultaCadastro();
  cadastro.SetUF("SP");
  cadastro.SetCNPJ("11222333000181");
  EXPECT_TRUE(cadastro.Executar());
  EXPECT_EQ(cadastro.cStat(), 111);
  ASSERT_EQ(cadastro.RetConsCad().InfCad.Count(), 1);
  EXPECT_EQ(cadastro.RetConsCad().InfCad.Items(0).CNPJ, "11222333000181");

  EXPECT_TRUE(nfe_.DistribuicaoDFePorUltNSU(35, kCNPJCertificado, "0"));
  const TDistribuicaoDFe& dist = nfe_.WebServices().DistribuicaoDFe();
  EXPECT_EQ(dist.retDistDFeInt().cStat, 138);
  const rtl::TStringList& arquivos = dist.ListaArqs();
  ASSERT_EQ(arquivos.Count(), 4);
  const char* const kSufixos[] = {"-resNFe.xml", "-nfe.xml", "-resEventoNFe.xml",
                                  "-procEventoNFe.xml"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kSufixos[i]);
    const std::string nome = rtl::ExtractFileName(arquivos[i]);
    ASSERT_TRUE(rtl::EndsStr(kSufixos[i], nome)) << nome;
    EXPECT_TRUE(rtl::StrIsNumber(nome.substr(0, nome.size() - std::string(kSufixos[i]).size())));
    EXPECT_TRUE(rtl::StartsStr(tmp_.Path() + "/download", arquivos[i])) << arquivos[i];
    EXPECT_EQ(qvtest::ReadFile(arquivos[i]), dist.retDistDFeInt().docZip.Items(i).XML);
  }
}

}  // namespace
}  // namespace nfe
