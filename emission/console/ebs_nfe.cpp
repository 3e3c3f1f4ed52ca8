#include "emission/console/ebs_nfe.h"

#include <exception>
#include <string>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/texto.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "emission/console/saidas_internal.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

// One fixed-width record. Each field is filled to its width and then cut to it (a longer
// value loses its right end, whatever the alignment).
class TRegistro {
public:
  // Left-aligned, filled on the right.
  TRegistro& E(const std::string& t, int largura, const char* preenche = " ") {
    s_ += common::Epacaos(t, largura, "E", preenche);
    return *this;
  }
  // Right-aligned, filled on the left.
  TRegistro& D(const std::string& t, int largura, const char* preenche = " ") {
    s_ += common::Epacaos(t, largura, "D", preenche);
    return *this;
  }
  TRegistro& Fixo(const std::string& t) {
    s_ += t;
    return *this;
  }
  TRegistro& Brancos(int n) {
    s_ += std::string(static_cast<size_t>(n), ' ');
    return *this;
  }
  // The digits of a text column, or of a number in its general text form.
  TRegistro& P(const std::string& texto, int largura) {
    return E(common::SoNumeros(texto), largura, "0");
  }
  TRegistro& P(double v, int largura) { return P(rtl::FloatToStr(v), largura); }
  // The digits of the value with two, three or four decimals.
  TRegistro& F(double v, int largura, int casas = 2) {
    static const char* const kMascaras[] = {"#,##0.00", "0.000", "0.0000"};
    return E(common::SoNumeros(rtl::FormatFloat(kMascaras[casas - 2], v)), largura, "0");
  }
  TRegistro& Data(rtl::TDateTime d, const char* formato = "ddmmyyyy") {
    s_ += rtl::FormatDateTime(formato, d);
    return *this;
  }
  const std::string& Texto() const { return s_; }

private:
  std::string s_;
};

std::string Tx(const db::TQuery& q, const char* c) { return q.FieldByName(c).AsString(); }
double Nu(const db::TQuery& q, const char* c) {
  return q.FieldByName(c).IsNull() ? 0.0 : q.FieldByName(c).AsFloat();
}
rtl::TDateTime Dt(const db::TQuery& q, const char* c) {
  return q.FieldByName(c).IsNull() ? 0 : q.FieldByName(c).AsDateTime();
}

std::string ModeloEbsNfe(int tipo) {
  switch (tipo) {
    case 0: return "02";
    case 1: case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 18: return "01";
    case 2: return "55";
    case 4: case 13: return "57";
    case 11: return "07";
    case 12: return "08";
    case 14: return "09";
    case 15: return "10";
    case 16: return "11";
    case 17: return "26";
    default: return "";
  }
}

std::string TipoFrete(int frete) {
  switch (frete) {
    case 1: return "3";
    case 2: return "2";
    case 3: return "4";
    case 4: return "0";
    default: return "";
  }
}

constexpr const char* kNotas =
    "select n.codigo, n.datasaidaentrada, n.nota, n.dataemissao, n.serie, n.subserie, n.total,\n"
    "  n.aliquotaicms, n.tipo, nat.cod as natureza, c.cnpj, n.dadosadicionais, n.condicao_pagto,\n"
    "  n.proprioterceiro, n.freteporconta,\n"
    "  sum(i.baseicms) as basecalculoicms, sum(i.valoricms) as valoricms,\n"
    "  sum(i.valorisentos) as isentos, sum(i.valoroutros) as outros, sum(i.total) as baseipi,\n"
    "  sum(i.valoripi) as valoripi,\n"
    "  sum(case when cast(i.situa_tribut as signed) in (3, 9, 10, 15, 16, 20) then i.total\n"
    "      else 0 end) as valorsubst,\n"
    "  sum(i.baseicmsst) as basest, sum(i.valoricmsst) as valorst,\n"
    "  sum(i.basecofinsst) as basepiscofinsst, sum(i.baseiss) as baseiss,\n"
    "  sum(i.valoriss) as valoriss, max(i.iss) as iss\n"
    "from nota n left join natureza nat on nat.codigo = n.natureza\n"
    "  left join cliente c on c.codigo = n.cliente\n"
    "  left join items_nota i on i.cod_nota = n.codigo\n"
    "where n.empresa = :empresa and n.dataemissao between :datainicial and :datafinal\n"
    "  and n.saidaentrada = 'E'\n"
    "group by n.codigo order by n.codigo";

constexpr const char* kEmitente =
    "select c.razao, c.fantasia, c.ins_estadual, c.endereco, c.cep, c.fone1, c.numero,\n"
    "  c.complemento, ci.uf, ci.nome as cidade, b.nome as bairro, ci.sigla as ibge\n"
    "from nota n left join cliente c on c.codigo = n.cliente\n"
    "  left join cidade ci on ci.codigo = c.cidade left join bairro b on b.codigo = c.bairro\n"
    "where n.codigo = :nota group by c.razao";

constexpr const char* kProdutos =
    "select p.codigo as produto, i.quantidade, i.valor, i.desconto, i.baseicms, i.icms,\n"
    "  i.valoripi, i.baseicmsst, i.ipi, i.reducao, i.situa_tribut, i.situa_tribut_ipi,\n"
    "  i.situa_tribut_pis, i.basepis, i.pis, i.valorpis, i.situa_tribut_cofins, i.basecofins,\n"
    "  i.cofins, i.valorcofins, i.valoricmsst, i.icmsst, i.valoricms, nat.cod, u.descricao as unidade\n"
    "from nota n join items_nota i on i.cod_nota = n.codigo\n"
    "  left join produto p on p.codigo = i.produto left join natureza nat on nat.codigo = i.natureza\n"
    "  left join unidade u on u.codigo = p.unidade\n"
    "where n.codigo = :nota order by p.codigo, i.codigo";

constexpr const char* kComplementar =
    "select n.totalproduto, n.valordesconto, n.valorfrete, n.valordespesas, n.valorseguro,\n"
    "  n.pesobruto, n.pesoliquido, n.placa, n.quantidade, n.especie, n.chave_nfe,\n"
    "  ct.cnpj as cnpj_transp, c.ins_estadual\n"
    "from nota n left join cliente c on c.codigo = n.cliente\n"
    "  left join transportadora t on t.codigo = n.transportadora\n"
    "  left join cliente ct on ct.codigo = t.cliente\n"
    "where n.codigo = :nota order by n.chave_nfe";

constexpr const char* kParcelas =
    "select pn.vencimento, pn.valor from nota n join parcelas_nota pn on pn.nota = n.codigo\n"
    "where n.codigo = :nota order by pn.parcela, pn.codigo";

void Abre(db::TQuery& q, const char* sql, int nota) {
  q.Close();
  q.SQL().SetText(sql);
  q.ParamByName("nota").SetAsInteger(nota);
  q.Open();
}

}  // namespace

void ExportaEBS(TForm_EnviarNotaEletronica& f, const std::string& pasta) {
  const std::string arquivo = pasta + "NOTAENTRADA.txt";
  std::string saida;
  const auto grava = [&saida](const TRegistro& r) { saida += r.Texto() + "\r\n"; };
  const common::TCADNFE& m = common::CADNFE();

  // Record 0.
  grava(TRegistro()
            .Fixo("0")
            .Data(rtl::Date())
            .D(saidas::Parametro(m.qparametros, "cnpj"), 18)
            .Fixo("0")
            .Brancos(3)
            .Fixo("0")
            .Brancos(443 + 20)
            .Fixo("1"));
  // Created now: a file that cannot be made stops the export before any note.
  rtl::WriteFileBytes(arquivo, rtl::Utf8ToCp1252(saida));

  db::TQuery qebs(&common::Cad().erp);
  qebs.SQL().SetText(kNotas);
  qebs.ParamByName("empresa").SetAsInteger(f._empresa);
  qebs.ParamByName("datainicial").SetAsDate(f.contab.data1);
  qebs.ParamByName("datafinal").SetAsDate(f.contab.data2);
  qebs.Open();
  ui::Ui().ProcessMessages();

  const char* const kSomas[] = {"total", "basecalculoicms", "valoricms", "isentos", "outros",
                                "baseipi", "valoripi", "valorsubst", "basest", "valorst"};
  double somas[10] = {};
  int notas = 0;
  std::string etapa;
  try {
    db::TQuery q(&common::Cad().erp);
    for (; !qebs.Eof(); qebs.Next()) {
      ui::Ui().ProcessMessages();
      ++notas;
      for (int i = 0; i < 10; ++i) somas[i] += Nu(qebs, kSomas[i]);
      const int codigo = qebs.FieldByName("codigo").AsInteger();
      const std::string numero = Tx(qebs, "nota");
      etapa = "REG 1 NOTA N:" + numero;
      const std::string z10(10, '0'), z12(12, '0'), z4(4, '0');
      TRegistro r1;
      r1.Fixo("1")
          .Data(Dt(qebs, "datasaidaentrada"))
          .E(numero, 6, "0")
          .Data(Dt(qebs, "dataemissao"))
          .E(ModeloEbsNfe(qebs.FieldByName("tipo").AsInteger()), 2, "0")
          .E(Tx(qebs, "serie"), 3)
          .E(Tx(qebs, "subserie"), 3)
          .E(Tx(qebs, "natureza"), 4, "0")
          .E("01", 2, "0")
          .E("00", 2, "0")
          .E("00", 2, "0")
          .E(Tx(qebs, "cnpj"), 18, "0")
          .P(Nu(qebs, "total"), 10)
          .P(z10, 10).P(z10, 10).P(z10, 10).P(z10, 10)  // PIS, COFINS, CSLL and IRPJ bases
          .P(Nu(qebs, "basecalculoicms"), 10)
          .P(Nu(qebs, "aliquotaicms"), 4)
          .P(Nu(qebs, "valoricms"), 10)
          .P(z12, 10).P(z4, 4).P(z12, 10)  // bases, rates and values B, C and D
          .P(z12, 10).P(z4, 4).P(z12, 10)
          .P(z12, 10).P(z4, 4).P(z12, 10)
          .P(Nu(qebs, "isentos"), 10)
          .P(Nu(qebs, "outros"), 10)
          .P(Nu(qebs, "baseipi"), 10)
          .P(Nu(qebs, "valoripi"), 10)
          .P(z12, 10).P(z12, 10)  // IPI exempt and other
          .P(Nu(qebs, "valorsubst"), 10)
          .P(Nu(qebs, "basest"), 10)
          .P(Nu(qebs, "valorst"), 10)
          .P(z12, 10)  // deferred
          .D(Tx(qebs, "dadosadicionais"), 50)
          .D("NF", 5)
          .D(qebs.FieldByName("condicao_pagto").AsInteger() == 0 ? "S" : "N", 1)
          .D(z4, 4)
          .P(Nu(qebs, "basepiscofinsst"), 8)
          .P(Nu(qebs, "baseiss"), 10)
          .P(Nu(qebs, "iss"), 4)
          .P(Nu(qebs, "valoriss"), 10)
          .P(z12, 10).P(z12, 10).P(z12, 10).P(z12, 10).P(z12, 10)  // exempt and withheld
          .P("00000000", 8)
          .P(z4, 4)
          .P("", 6)
          .D("", 18)
          .P(z12, 10).P(z12, 10)  // INSS withheld, rural fund
          .E("", 4)
          .E("N", 1)
          .E("N", 1)
          .E("", 2)
          .P("", 7)
          .E(qebs.FieldByName("proprioterceiro").AsInteger() == 0 ? "P" : "T", 1)
          .E(TipoFrete(qebs.FieldByName("freteporconta").AsInteger()), 1)
          .Brancos(5)
          .Brancos(5)
          .D(std::to_string(notas), 6, "0")
          .E("", 9)
          .E("", 50);
      grava(r1);

      Abre(q, kEmitente, codigo);
      for (int n = 1; !q.Eof(); q.Next(), ++n) {
        ui::Ui().ProcessMessages();
        grava(TRegistro()
                  .Fixo("4")
                  .E(Tx(qebs, "cnpj"), 18)
                  .E(Tx(q, "razao"), 40)
                  .E(Tx(q, "fantasia"), 20)
                  .E(Tx(q, "uf"), 2)
                  .E(Tx(q, "ins_estadual"), 20)
                  .E(Tx(q, "endereco"), 40)
                  .E(Tx(q, "bairro"), 20)
                  .E(Tx(q, "cidade"), 20)
                  .E(Tx(q, "cep"), 8)
                  .E(Tx(q, "ibge"), 4)
                  .E("000", 3)
                  .E(Tx(q, "fone1"), 10)
                  .E("000000", 6, "0")
                  .E("000", 3)
                  .E("000000", 6)
                  .E("000", 3)
                  .E("N", 1)
                  .E("BRASIL", 18)
                  .E(Tx(q, "numero"), 5, "0")
                  .E(Tx(q, "complemento"), 20)
                  .E("", 9)
                  .E("00000", 5, "0")
                  .E("1", 1, "0")
                  .E(Tx(q, "ibge"), 7)
                  .Brancos(199)
                  .Brancos(5)
                  .D(std::to_string(n), 6, "0"));
      }
      ui::Ui().ProcessMessages();

      Abre(q, kProdutos, codigo);
      for (int n = 1; !q.Eof(); q.Next(), ++n) {
        etapa = "REG 2 NOTA N:" + numero + " PRODUTO: " + Tx(q, "produto");
        ui::Ui().ProcessMessages();
        const double bruto = Nu(q, "quantidade") * Nu(q, "valor");
        grava(TRegistro()
                  .Fixo("2")
                  .P(Tx(q, "produto"), 10)
                  .Fixo("000000000")
                  .F(bruto, 12)
                  .F(Nu(q, "quantidade"), 13, 3)
                  .F(Nu(q, "desconto"), 12)
                  .F(Nu(q, "baseicms"), 12)
                  .F(Nu(q, "icms"), 5)
                  .F(Nu(q, "valoripi"), 12)
                  .F(Nu(q, "baseicmsst"), 12)
                  .F(Nu(q, "ipi"), 5)
                  .F(Nu(q, "reducao"), 5)
                  .D(Tx(q, "situa_tribut"), 3)
                  .D(Tx(q, "cod"), 15)
                  .D(Tx(q, "situa_tribut_ipi"), 3)
                  .F(Nu(q, "valor") * Nu(q, "quantidade"), 12)
                  .D(Tx(q, "situa_tribut_pis"), 3)
                  .F(Nu(q, "basepis"), 12)
                  .F(Nu(q, "pis"), 7, 4)
                  .Fixo(std::string(13, '0'))
                  .Fixo(std::string(14, '0'))
                  .F(Nu(q, "valorpis"), 12)
                  .D(Tx(q, "situa_tribut_cofins"), 3)
                  .F(Nu(q, "basecofins"), 12)
                  .F(Nu(q, "cofins"), 7, 4)
                  .Fixo(std::string(13, '0'))
                  .Fixo(std::string(14, '0'))
                  .F(Nu(q, "valorcofins"), 12)
                  .F(Nu(q, "valoricmsst"), 12)
                  .F(Nu(q, "icmsst"), 5)
                  .F(Nu(q, "valoricms"), 12)
                  .D(Tx(q, "cod"), 4, "0")
                  .D(Tx(q, "unidade"), 6)
                  .Brancos(189)
                  .Brancos(5)
                  .D(std::to_string(n), 6, " "));
      }
      ui::Ui().ProcessMessages();

      Abre(q, kComplementar, codigo);
      for (int n = 1; !q.Eof(); q.Next(), ++n) {
        ui::Ui().ProcessMessages();
        TRegistro r5;
        r5.Fixo("5")
            .F(Nu(q, "totalproduto"), 12)
            .F(Nu(q, "valordesconto"), 12)
            .F(Nu(q, "valorfrete"), 12)
            .F(Nu(q, "valordespesas"), 12)
            .F(Nu(q, "valorseguro"), 12)
            .F(Nu(q, "pesobruto"), 8)
            .F(Nu(q, "pesoliquido"), 8)
            .D(Tx(q, "cnpj_transp"), 18)
            .D("0", 1)
            .D(Tx(q, "placa"), 5)
            .E(rtl::FloatToStr(Nu(q, "quantidade")), 6, "0")
            .D(Tx(q, "especie"), 10)
            .D(Tx(q, "chave_nfe"), 40)
            .D("N", 1)
            .D(Tx(q, "ins_estadual"), 20);
        for (int i = 0; i < 8; ++i) r5.F(0, 10);
        r5.Brancos(297).Brancos(5).D(std::to_string(n), 6, "0");
        grava(r5);
      }
      ui::Ui().ProcessMessages();

      Abre(q, kParcelas, codigo);
      for (int n = 1; !q.Eof(); q.Next(), ++n) {
        etapa = "REG 9 NOTA N:" + numero + " PARCELAS";
        ui::Ui().ProcessMessages();
        grava(TRegistro()
                  .Fixo("9N")
                  .E(numero, 9, "0")
                  .Fixo("00")
                  .Data(Dt(q, "vencimento"), "dd/mm/yyyy")
                  .F(Nu(q, "valor"), 12)
                  .Brancos(456)
                  .Brancos(5)
                  .D(std::to_string(n), 6, "0"));
      }
      q.Close();
      ui::Ui().ProcessMessages();
    }
    qebs.Close();

    etapa = "REG 3";
    TRegistro r3;
    r3.Fixo("3");
    r3.F(somas[0], 12);                                       // total
    for (int i = 0; i < 4; ++i) r3.F(0, 12);                  // PIS, COFINS, CSLL, IRPJ bases
    r3.F(somas[1], 12).F(somas[2], 12);                       // ICMS base and value
    for (int i = 0; i < 6; ++i) r3.F(0, 12);
    r3.F(somas[3], 12).F(somas[4], 12).F(somas[5], 12).F(somas[6], 12);
    r3.F(0, 12).F(0, 12);
    r3.F(somas[7], 12).F(somas[8], 12).F(somas[9], 12).F(0, 12);  // the deferred sum is 0
    r3.Brancos(217).D(std::to_string(notas), 6, "0");
    grava(r3);
    rtl::WriteFileBytes(arquivo, rtl::Utf8ToCp1252(saida));
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    // A file without its trailer would be read as complete: none is left.
    try {
      rtl::DeleteFile(arquivo);
    } catch (const rtl::Exception&) {
    }
    common::MensagemFalha(std::string("Erro ao gerar dados para EBS erro:") + e.what() + " " + etapa +
                          "\r\nO arquivo " + arquivo + " não foi gerado.");
  }
}

}  // namespace emission
