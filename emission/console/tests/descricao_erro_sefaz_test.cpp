// The rejection code texts: the codes the table holds, the texts the operator sees for the
// codes the console meets, and the codes without a text.
#include "emission/console/descricao_erro_sefaz.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using emission::DescricaoErroSefaz;

constexpr const char* kNbsp = "\u00A0";

TEST(DescricaoErroSefaz, TextosDaTabela) {
  struct Caso {
    int cStat;
    const char* texto;
  };
  const Caso kCasos[] = {
      {201, "Rejeição: Número máximo de numeração a inutilizar ultrapassou o limite"},
      {204, "Duplicidade de NF-e"},
      {205, "NF-e está denegada na base de dados da SEFAZ"},
      {218, "NF-e já está cancelada na base de dados da SEFAZ"},
      {301, "Uso Denegado: Irregularidade fiscal do emitente"},
      {302, "Rejeição: Irregularidade fiscal do destinatário"},
      {303, "Uso Denegado: Destinatário não habilitado a operar na UF"},
      {398, "Rejeição Parâmetro nVersao do QR-Code difere do previsto"},
      {501, "Rejeição: Pedido de Cancelamento intempestivo (NF-e autorizada a mais de 7 dias)"},
      {539, "Duplicidade de NF-e com diferença na Chave de Acesso"},
      {573, "Rejeição: Duplicidade de Evento"},
      {580, "Rejeição: O evento exige uma NF-e autorizada"},
      {594, "Rejeição: O número de sequencia do evento informado é maior que o permitido"},
      {596, "Rejeição: Evento apresentado fora do prazo: [prazo vigente]"},
      {613, "Rejeição: Chave de Acesso difere da existente em BD"},
      {620, "Rejeição: Chave de Acesso difere da existente em BD"},
      {854, "Rejeição Unidade Tributável (tag: uTrib) incompatível com produto informado\u00A0"},
      {870, "Rejeição Data de validade incompatível com data de fabricação [nItem:nnn]\u00A0"},
      {891, "Rejeição: GTIN incompatível com a NCM [nItem:999; NCM esperada: 99999999]"},
      {898, "Rejeição: Informado incorretamente o campo meio de pagamento"},
      {899, "Rejeição: Informado incorretamente o campo meio de pagamento"},
      {903, "Rejeiçã: Versão informada no QR-Code (“100”) não é mais válida para a data de emissão"},
      {999, "Rejeição: Erro não catalogado"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.cStat);
    EXPECT_EQ(DescricaoErroSefaz(c.cStat), std::string("\t") + c.texto + "\t");
  }
  for (const int semTexto : {-1, 0, 100, 110, 150, 200, 300, 371, 566, 919, 1000}) {
    SCOPED_TRACE(semTexto);
    EXPECT_EQ(DescricaoErroSefaz(semTexto), "");
  }
}

// Every code of the published ranges, and nothing else, has a text; all but the ten quoted
// above begin with "Rejeição: "; the 34 of the no-break space end with it.
TEST(DescricaoErroSefaz, FaixasDaTabela) {
  const std::vector<std::pair<int, int>> kFaixas = {
      {201, 299}, {301, 304}, {315, 370}, {372, 411}, {416, 418}, {420, 420}, {450, 455},
      {461, 468}, {471, 471}, {476, 494}, {496, 496}, {501, 565}, {567, 580}, {587, 635},
      {650, 651}, {653, 658}, {660, 663}, {678, 691}, {693, 699}, {701, 743}, {745, 746},
      {748, 795}, {798, 800}, {805, 807}, {812, 817}, {850, 852}, {854, 866}, {868, 903},
      {999, 999}};
  const std::vector<int> kNbspCodigos = {316, 317, 322, 354, 377, 400, 461, 612, 680, 815, 816,
                                         817, 850, 851, 852, 854, 855, 856, 857, 858, 859, 860,
                                         861, 862, 863, 864, 865, 866, 868, 869, 870, 871, 876,
                                         877};
  const std::vector<int> kSemPrefixo = {204, 205, 218, 301, 303, 398, 539, 854, 870, 903};
  auto dentro = [&](int c) {
    for (const auto& [a, b] : kFaixas)
      if (c >= a && c <= b) return true;
    return false;
  };
  int total = 0, comPrefixo = 0;
  for (int c = 1; c <= 1000; ++c) {
    SCOPED_TRACE(c);
    const std::string t = DescricaoErroSefaz(c);
    ASSERT_EQ(!t.empty(), dentro(c));
    if (t.empty()) continue;
    ++total;
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t.front(), '\t');
    EXPECT_EQ(t.back(), '\t');
    const std::string corpo = t.substr(1, t.size() - 2);
    const bool nbsp = corpo.size() >= 2 && corpo.compare(corpo.size() - 2, 2, kNbsp) == 0;
    EXPECT_EQ(nbsp, std::find(kNbspCodigos.begin(), kNbspCodigos.end(), c) != kNbspCodigos.end());
    const bool prefixo = corpo.rfind("Rejeição: ", 0) == 0;
    EXPECT_EQ(prefixo, std::find(kSemPrefixo.begin(), kSemPrefixo.end(), c) == kSemPrefixo.end());
    if (prefixo) ++comPrefixo;
  }
  EXPECT_EQ(total, 557);
  EXPECT_EQ(comPrefixo, 547);
}

}  // namespace
