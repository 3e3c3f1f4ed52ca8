#include "emission/importador_xml.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "common/precos.h"
#include "common/sql.h"
#include "common/texto.h"
#include "fiscal/core/conversao.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/connection.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

using common::ExecutaSQL;
using common::ExecutaSQLInteiro;

constexpr const char* kAguarde = "Importando dados do XML para o sistema\r\nPor favor aguarde....";
constexpr const char* kBotaoCorTamanho = "Cor / Tamanho";


bool SoDigitos(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

int ParametroInteiro(const std::string& campo) {
  return rtl::StrToIntDef(rtl::Trim(common::LeParametrizacao(campo, 0)), 0);
}

// Hundredths, ties to even, as the product columns keep them.
double Centesimos(double v) { return std::nearbyint(v * 100.0) / 100.0; }

// The natureza code of an active CFOP of that number; 0 when none.
int NaturezaDoCFOP(const std::string& cfop) {
  return ExecutaSQLInteiro(
      "select codigo from natureza where cod = :cod and coalesce(ativo, 'S') = 'S'"
      " order by codigo limit 1",
      "C", {{"cod", cfop}});
}

int Modelo(int mod) {
  switch (mod) {
    case 55: return 2;
    case 1: return 3;
    case 2: return 0;
    case 57: return 4;
    case 7: return 11;
    case 8: return 12;
    case 4: return 19;
    default: return 1;
  }
}

}  // namespace

std::vector<std::pair<int, std::string>> UnidadesCadastradas() {
  std::vector<std::pair<int, std::string>> r;
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select codigo, descricao from unidade order by descricao, codigo");
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    r.emplace_back(q.FieldByName("codigo").AsInteger(), q.FieldByName("descricao").AsString());
  return r;
}

TForm_importaxml::TForm_importaxml() : nfe_(std::make_unique<nfe::TRUViNFe>()) {
  Produtos.SetConnection(&common::Cad().erp);
}

TForm_importaxml::~TForm_importaxml() = default;

int TForm_importaxml::Tabela() const {
  return common::Cad().parametros.Active()
             ? common::Cad().parametros.FieldByName("tabelapadrao").AsInteger()
             : 0;
}

int TForm_importaxml::QtdeRegistros() const {
  int maior = 0;
  for (const TItem& i : Itens) maior = std::max(maior, i.Linha.AsInt("item"));
  return maior;
}

bool TForm_importaxml::Abre(const std::string& nome, TCamposTela& campos,
                            const std::string& cadastro) {
  if (AbreTela && AbreTela(nome, campos)) return true;
  common::MensagemAlerta(cadastro + " não disponível.");
  return false;
}

// --- Opening and reading ---------------------------------------------------------------------

void TForm_importaxml::FormShow() {
  Cabecalho = TInseridor("nota");
  Itens.clear();
  Parcelas.clear();
  Pagamentos.clear();
  ProdutosNaoEncontrados.clear();
  UnidadesNaoEncontradas.clear();
  ParesCFOP.clear();
  NotaCarregada = false;
  common::TCad& cad = common::Cad();
  if (!cad.parametros.Active()) cad.parametros.Open();
  ControlaGrade = cad.parametros.FieldByName("controlagrade").AsString() == "S";
  Passo = 1;
  SelecionaArquivo();
}

void TForm_importaxml::SelecionaArquivo() {
  const int escolha = common::MensagemOpcoes(
      "Selecione o método de importação!", ui::mtConfirmation, {ui::mbYes, ui::mbNo, ui::mbCancel},
      {"Importar de arquivo XML", "Importar de servidor", "Cancelar"});
  if (escolha == ui::mrYes) {
    if (!EscolheArquivo) {
      common::MensagemAlerta("Seleção de arquivo não disponível.");
      return;
    }
    const std::string arquivo = EscolheArquivo();
    if (arquivo.empty()) return;
    std::string xml;
    try {
      xml = rtl::ReadFileBytes(arquivo);
    } catch (const rtl::Exception& e) {
      common::MensagemFalha("Não foi possível ler o arquivo " + arquivo + ": " + e.Message);
      return;
    }
    CarregaXML(xml, 0);
  } else if (escolha == ui::mrNo) {
    TCamposTela campos{{"codigo", "0"}, {"xml", ""}};
    if (!Abre("TForm_importadornotas", campos, "Importador de notas")) return;
    const int escolhido = rtl::StrToIntDef(campos["codigo"], 0);
    if (escolhido < 1 || campos["xml"].empty()) return;
    CarregaXML(campos["xml"], escolhido);
  }
}

bool TForm_importaxml::CarregaXML(const std::string& xml, int codigoImportada) {
  common::TCad& cad = common::Cad();
  if (!cad.parametros.Active()) cad.parametros.Open();
  ControlaGrade = cad.parametros.FieldByName("controlagrade").AsString() == "S";
  // A second reading replaces the loaded note.
  ProdutosNaoEncontrados.clear();
  UnidadesNaoEncontradas.clear();
  ParesCFOP.clear();
  Itens.clear();
  Parcelas.clear();
  Pagamentos.clear();
  NotaCarregada = false;
  Cabecalho = TInseridor("nota");
  Cabecalho.AddDate("data", common::DataServidor());
  Cabecalho.AddInt("empresa", cad._empresa);
  Cabecalho.AddInt("usuario", cad._usuario);
  Cabecalho.AddStr("status", "A");
  Cabecalho.AddInt("tipo", 1);

  auto recusa = [](const std::string& texto) {
    common::FechaAguarde();
    common::MensagemAlerta(texto);
    return false;
  };
  common::MostraAguarde(kAguarde);
  nfe::TNotasFiscais& notas = nfe_->NotasFiscais();
  notas.Clear();
  try {
    notas.LoadFromString(xml, false);
  } catch (const rtl::Exception& e) {
    return recusa("XML inválido: " + e.Message);
  }
  if (notas.Count() == 0) return recusa("O arquivo não contém uma NF-e.");
  const nfe::NotaFiscal& nota = notas.Items(0);
  const nfe::TNFe& n = nota.NFe();
  const std::string chave = common::SoNumeros(n.infNFe.ID);
  if (!ExecutaSQL("select codigo from nota where empresa = :empresa and chave_nfe = :chave and"
                  " serie = :serie limit 1",
                  "C",
                  {{"empresa", cad._empresa},
                   {"chave", chave},
                   {"serie", rtl::IntToStr(n.Ide.serie)}})
           .empty())
    return recusa("Atenção! Este xml já foi importado! Verifique!");
  const std::string compra =
      ExecutaSQL("select codigo from compra where chave_nfe = :chave and coalesce(status, '') <>"
                 " 'C' order by codigo limit 1",
                 "C", {{"chave", chave}});
  if (!compra.empty())
    return recusa("Atenção! Esta NF-e já foi importada na compra " + compra + ". Verifique!");
  if (common::SoNumeros(cad.parametros.FieldByName("cnpj").AsString()) !=
      common::SoNumeros(n.Dest.CNPJCPF))
    return recusa("Atenção! O destinatário desta nota difere da empresa logada. Verifique!");

  try {
    // The supplier and the carrier (with their cities and district) together or not at all.
    db::TConnection& conexao = cad.erp;
    int fornecedor = 0, transportadora = 0;
    conexao.StartTransaction();
    try {
      fornecedor = LocalizaOuCriaFornecedor(*nfe_);
      transportadora = LocalizaOuCriaTransportadora(*nfe_);
      conexao.Commit();
    } catch (...) {
      conexao.Rollback();
      throw;
    }
    TInseridor daNota("nota");
    PreencheCabecalhoEntrada(daNota, nota, cad._empresa, cad._usuario, codigoImportada,
                             fornecedor, transportadora);
    Cabecalho.SetAll(daNota);
    Cabecalho.SetDate("data", rtl::Date());
    Cabecalho.SetInt("tipo", Modelo(n.Ide.modelo));
    if (codigoImportada > 0)
      Cabecalho.SetStr("situacao_importacao", "V");
    else
      Cabecalho.Remove("situacao_importacao");
    Cabecalho.SetDate("datasaidaentrada", rtl::Now());
    Cabecalho.SetInt("tag_contador", 0);

    // A sibling company's product codes carry the product and the size.
    bool irmao = false;
    int digitosProduto = 0, digitosTamanho = 0;
    if (ControlaGrade) {
      irmao = ExecutaSQLInteiro(
                  "select count(*) from empresa where replace(replace(replace(coalesce(cnpj, ''),"
                  " '.', ''), '/', ''), '-', '') = :cnpj",
                  "C", {{"cnpj", common::SoNumeros(n.Emit.CNPJCPF)}}) > 0;
      if (irmao) {
        digitosProduto = ParametroInteiro("GRADE_XML_DIGITOS_PRODUTO");
        digitosTamanho = ParametroInteiro("GRADE_XML_DIGITOS_TAMANHO");
      }
    }
    if (Progresso) Progresso(0, n.Det.Count());
    for (int i = 0; i < n.Det.Count(); ++i) {
      LeItem(n.Det.Items(i), fornecedor, irmao, digitosProduto, digitosTamanho);
      if (Progresso) Progresso(i + 1, n.Det.Count());
      common::MostraAguarde(kAguarde);
    }
    Parcelas = ParcelasEntrada(n, cad._empresa, Cabecalho.AsFloat("datasaidaentrada"));
    Pagamentos = PagamentosEntrada(n, cad.parametros);
  } catch (const rtl::Exception& e) {
    Itens.clear();
    return recusa(e.Message);
  }
  common::FechaAguarde();
  NotaCarregada = true;
  ItemAtual = 0;
  return true;
}

void TForm_importaxml::LigaProduto(const TProdutoEntrada& p, bool comMarca) {
  TInseridor& l = Item();
  l.SetInt("produto", p.codigo);
  l.SetStr("descricao", p.nome);
  if (comMarca) l.SetStr("descmarca", p.marca);
  l.SetStr("ncm", p.ncm);
  l.SetFloat("margemlucro_aux", p.margem);
}

void TForm_importaxml::RecarregaPrecos(int produto, bool comMargem) {
  TInseridor& l = Item();
  const TPrecosEntrada p = produto > 0 ? PrecosProdutoEntrada(produto, Tabela()) : TPrecosEntrada{};
  l.SetFloat("margemminima", p.pontoPedido);
  l.SetFloat("precominimo", p.custo1);
  l.SetFloat("preco_tabela", p.precoTabela);
  if (comMargem) l.SetFloat("margemlucro_aux", produto > 0 ? ProdutoEntrada(produto).margem : 0);
}

void TForm_importaxml::LeItem(const nfe::TDetCollectionItem& det, int fornecedor, bool irmao,
                              int digitosProduto, int digitosTamanho) {
  const nfe::TProd& p = det.Prod;
  TItem novo;
  novo.cEAN = p.cEAN;
  TInseridor& l = novo.Linha;
  PreencheItemEntrada(l, det);
  l.AddInt("fornecedor", fornecedor);
  l.AddInt("produto", 0);
  l.AddInt("cor", 0);
  l.AddInt("tamanho", 0);
  l.AddStr("pedido_compra", "");
  l.AddInt("item_pedido_compra", 0);
  const int natureza = NaturezaEntrada(p.CFOP);
  l.AddInt("natureza", natureza);
  if (natureza <= 0 && !rtl::Trim(p.CFOP).empty()) {
    const int cfop = rtl::StrToIntDef(rtl::Trim(p.CFOP), 0);
    if (std::none_of(ParesCFOP.begin(), ParesCFOP.end(),
                     [cfop](const TParCFOP& c) { return c.cfop_saida == cfop; }))
      ParesCFOP.push_back({cfop, 0, common::Cad()._empresa, ""});
  }
  Itens.push_back(std::move(novo));
  ItemAtual = static_cast<int>(Itens.size()) - 1;

  const std::string ean = rtl::Trim(p.cEAN);
  bool ligado = false;
  if (ControlaGrade && irmao) ligado = VinculaPorCodigoGrade(p.cProd, p.nItem);
  if (!ligado && ControlaGrade && ean.size() > 7 && SoDigitos(ean))
    ligado = VinculaPorCodigoGrade(ean, p.nItem);
  if (!ligado && ControlaGrade && irmao && digitosProduto > 0)
    ligado = VinculaPorDigitosCodigo(p.cProd, p.nItem, digitosTamanho, digitosProduto);
  if (!ligado) {
    const TProdutoEntrada achado = LocalizaProdutoEntrada(fornecedor, p.cProd, p.cEAN, p.xProd);
    if (achado.codigo > 0) {
      LigaProduto(achado, true);
      Item().SetInt("cor", achado.cor);
      Item().SetInt("tamanho", achado.tamanho);
    } else {
      TProdutoNaoEncontrado f;
      f.codigo = p.cProd;
      f.nome = p.xProd;
      f.ncm = p.NCM;
      f.unidade = p.uCom;
      f.origem = dfe::OrigToStr(det.Imposto.ICMS.orig);
      f.gtin = p.cEAN;
      f.cod_barra = p.cBarra;
      ProdutosNaoEncontrados.push_back(std::move(f));
    }
  }
  TInseridor& linha = Item();
  const int produto = linha.AsInt("produto");
  const TUnidadeEntrada und = UnidadeEntrada(p.uCom, fornecedor, produto);
  linha.SetInt("unidade", und.codigo);
  linha.SetFloat("indice", und.coeficiente);
  if (und.codigo <= 0) {
    const std::string u = rtl::UpperCase(rtl::Trim(p.uCom));
    if (std::find(UnidadesNaoEncontradas.begin(), UnidadesNaoEncontradas.end(), u) ==
        UnidadesNaoEncontradas.end())
      UnidadesNaoEncontradas.push_back(u);
  }
  RecarregaPrecos(produto, false);
  PreencheGradeItem(p.cEAN, false);
  RecalculaItem();
}

// --- Grades ----------------------------------------------------------------------------------

std::string TForm_importaxml::DescricaoAtributo(int codigo) {
  if (codigo <= 0) return "";
  auto it = FAtributos.find(codigo);
  if (it != FAtributos.end()) return it->second;
  const std::string d =
      ExecutaSQL("select descricao from atributo where codigo = :codigo", "C", {{"codigo", codigo}});
  FAtributos[codigo] = d;
  return d;
}

bool TForm_importaxml::ProdutoTemGrade(int produto) {
  return ControlaGrade && produto >= 1 &&
         ExecutaSQLInteiro("select count(*) from grade_produto where produto = :produto and"
                           " coalesce(tamanho, 0) > 0",
                           "C", {{"produto", produto}}) > 0;
}

bool TForm_importaxml::ExisteNaGrade(int produto, int cor, int tamanho) {
  return ExecutaSQLInteiro("select count(*) from grade_produto where produto = :produto and"
                           " coalesce(cor, 0) = :cor and coalesce(tamanho, 0) = :tamanho",
                           "C", {{"produto", produto}, {"cor", cor}, {"tamanho", tamanho}}) > 0;
}

bool TForm_importaxml::GradePorCodigoBarra(const std::string& codigoBarra, int produto, int& cor,
                                           int& tamanho) {
  const std::string c = rtl::Trim(codigoBarra);
  if (c.empty() || produto < 1) return false;
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select coalesce(cor, 0) as cor, coalesce(tamanho, 0) as tamanho from grade_produto where"
      " produto = :produto and cod_barra = :codigo and coalesce(tamanho, 0) > 0 limit 2");
  q.ParamByName("produto").SetAsInteger(produto);
  q.ParamByName("codigo").SetAsString(c);
  q.Open();
  if (q.RecordCount() != 1) return false;
  cor = q.FieldByName("cor").AsInteger();
  tamanho = q.FieldByName("tamanho").AsInteger();
  return true;
}

bool TForm_importaxml::EscolheCorTamanho(int produto, int& cor, int& tamanho) {
  const std::string subgrupo = rtl::IntToStr(ExecutaSQLInteiro(
      "select coalesce(subgrupo, 0) from produto where codigo = :produto", "C",
      {{"produto", produto}}));
  // The attribute register lists sizes (tipo 2) or colours (tipo 1) of the subgroup; a
  // choice is a returned description. -1: nothing chosen.
  auto escolhe = [this, &subgrupo](const char* tipo) {
    TCamposTela campos{{"tipo", tipo}, {"subgrupo", subgrupo}, {"codigo", "0"}, {"descricao", ""}};
    if (!Abre("TForm_Atributo", campos, "Cadastro de atributos")) return -1;
    if (rtl::Trim(campos["descricao"]).empty()) return -1;
    return rtl::StrToIntDef(campos["codigo"], 0);
  };
  const int t = escolhe("2");
  if (t < 0) return false;
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select distinct coalesce(cor, 0) as cor from grade_produto where produto = :produto and"
      " coalesce(tamanho, 0) = :tamanho");
  q.ParamByName("produto").SetAsInteger(produto);
  q.ParamByName("tamanho").SetAsInteger(t);
  q.Open();
  const std::string p = rtl::IntToStr(produto);
  if (q.RecordCount() == 0) {
    common::MensagemAlerta("Este tamanho não está cadastrado na grade do produto " + p + ".");
    return false;
  }
  int c = q.FieldByName("cor").AsInteger();
  if (q.RecordCount() > 1) {
    c = escolhe("1");
    if (c < 0) return false;
    if (!ExisteNaGrade(produto, c, t)) {
      common::MensagemAlerta("Esta cor/tamanho não está cadastrada na grade do produto " + p +
                             ".");
      return false;
    }
  }
  cor = c;
  tamanho = t;
  return true;
}

bool TForm_importaxml::VinculaPorCodigoGrade(const std::string& codigoBarra, int item) {
  const std::string c = rtl::Trim(codigoBarra);
  if (c.empty()) return false;
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select g.produto, coalesce(g.cor, 0) as cor, coalesce(g.tamanho, 0) as tamanho, p.ativo"
      " from grade_produto g join produto p on p.codigo = g.produto where g.cod_barra = :codigo"
      " order by g.codigo limit 2");
  q.ParamByName("codigo").SetAsString(c);
  q.Open();
  const std::string prefixo = "Item " + rtl::IntToStr(item) + ": o código " + c;
  if (q.RecordCount() > 1) {
    common::MensagemInformacao(prefixo + " está em mais de uma grade de produto.\r" +
                               "O item não foi vinculado automaticamente. Verifique o cadastro"
                               " da grade.");
    return false;
  }
  if (q.RecordCount() == 0) return false;
  const int produto = q.FieldByName("produto").AsInteger();
  if (q.FieldByName("ativo").AsString() != "S") {
    common::MensagemInformacao(prefixo + " é da grade do produto " + rtl::IntToStr(produto) +
                               ", que está inativo.\rO item não foi vinculado automaticamente.");
    return false;
  }
  LigaProduto(ProdutoEntrada(produto), true);
  Item().SetInt("cor", q.FieldByName("cor").AsInteger());
  Item().SetInt("tamanho", q.FieldByName("tamanho").AsInteger());
  return true;
}

int TForm_importaxml::CodigoProdutoDoCodigo(const std::string& codigo, int digitosProduto,
                                            int digitosTamanho) {
  const std::string c = rtl::Trim(codigo);
  if (digitosProduto <= 0 || !SoDigitos(c)) return 0;
  const size_t n = static_cast<size_t>(digitosProduto);
  if (digitosTamanho < 1 ? c.size() <= n : c.size() != n + static_cast<size_t>(digitosTamanho))
    return 0;
  return rtl::StrToIntDef(c.substr(0, n), 0);
}

bool TForm_importaxml::VinculaPorDigitosCodigo(const std::string& codigo, int item,
                                               int digitosTamanho, int digitosProduto) {
  const int produto = CodigoProdutoDoCodigo(codigo, digitosProduto, digitosTamanho);
  if (produto <= 0) return false;
  const std::string c = rtl::Trim(codigo);
  if (ExecutaSQLInteiro("select count(*) from grade_produto where cod_barra = :codigo", "C",
                        {{"codigo", c}}) > 0)
    return false;
  if (!ProdutoTemGrade(produto)) return false;
  const TProdutoEntrada p = ProdutoEntrada(produto);
  if (p.codigo <= 0 || !p.ativo) return false;
  LigaProduto(p, true);
  Item().SetInt("cor", 0);
  Item().SetInt("tamanho", 0);
  common::FechaAguarde();
  common::MensagemInformacao("Item " + rtl::IntToStr(item) + ": o código " + c +
                             " não está na grade, mas corresponde ao produto " +
                             rtl::IntToStr(produto) + " - " + p.nome +
                             ".\rEscolha a cor/tamanho do item.");
  int cor = 0, tamanho = 0;
  if (EscolheCorTamanho(produto, cor, tamanho)) {
    Item().SetInt("cor", cor);
    Item().SetInt("tamanho", tamanho);
  }
  common::MostraAguarde(kAguarde);
  return true;
}

void TForm_importaxml::PreencheGradeItem(const std::string& segundoCodigo, bool podePerguntar) {
  TInseridor& l = Item();
  const int produto = l.AsInt("produto");
  if (!ProdutoTemGrade(produto)) {
    l.SetInt("cor", 0);
    l.SetInt("tamanho", 0);
    return;
  }
  if (l.AsInt("tamanho") > 0 && ExisteNaGrade(produto, l.AsInt("cor"), l.AsInt("tamanho")))
    return;
  int cor = 0, tamanho = 0;
  if (GradePorCodigoBarra(l.AsStr("produto_aux"), produto, cor, tamanho) ||
      GradePorCodigoBarra(segundoCodigo, produto, cor, tamanho) ||
      (podePerguntar && EscolheCorTamanho(produto, cor, tamanho))) {
    l.SetInt("cor", cor);
    l.SetInt("tamanho", tamanho);
    return;
  }
  l.SetInt("cor", 0);
  l.SetInt("tamanho", 0);
}

bool TForm_importaxml::ItemSemGrade() {
  const TInseridor& l = Item();
  const int produto = l.AsInt("produto");
  return produto > 0 && ProdutoTemGrade(produto) &&
         (l.AsInt("tamanho") <= 0 || !ExisteNaGrade(produto, l.AsInt("cor"), l.AsInt("tamanho")));
}

// --- Costs -----------------------------------------------------------------------------------

void TForm_importaxml::RecalculaItem() {
  TInseridor& l = Item();
  const double valorFrete = Cabecalho.AsFloat("valorfrete");
  const std::string porConta = Cabecalho.AsStr("freteporconta");
  if (porConta != "2" && porConta != "5") {
    l.SetFloat("percfrete", 0);
    l.SetFloat("valfrete", 0);
  } else if (l.AsFloat("valfrete") <= 0 && valorFrete > 0) {
    const double totalProduto = Cabecalho.AsFloat("totalproduto");
    const double parte =
        valorFrete + Cabecalho.AsFloat("valordespesas") <= 0 || totalProduto <= 0
            ? 0
            : l.AsFloat("total") / totalProduto * 100;
    l.SetFloat("percfrete", parte);
    l.SetFloat("valfrete", parte > 0 ? valorFrete * parte / 100 : 0);
  } else if (l.AsFloat("valfrete") > 0 && valorFrete > 0) {
    l.SetFloat("percfrete", l.AsFloat("valfrete") / valorFrete * 100);
  }
  const int unidade = l.AsInt("unidade");
  double indice = 0;
  if (unidade > 0) {
    const std::string c = ExecutaSQL("select coeficiente from unidade where codigo = :codigo", "C",
                                     {{"codigo", unidade}});
    indice = rtl::StrToFloatDef(c, 0);
    if (indice <= 0) indice = 0;
  }
  l.SetFloat("indice", indice);
  const double q = l.AsFloat("quantidade");
  // valoripi is already 0 where the note's IPI base was 0.
  const double custo = CustoUnitarioEntrada(q, l.AsFloat("valor"), 1, l.AsFloat("valoripi"),
                                            l.AsFloat("valoricmsst"), l.AsFloat("desconto"),
                                            indice, l.AsFloat("valfrete"));
  l.SetFloat("custounitario", custo);
  const double margem = l.AsFloat("margemlucro_aux");
  if (margem > 0 && q > 0)
    l.SetFloat("preco_venda", custo + custo * margem / 100);
  else
    l.SetFloat("preco_venda",
               common::RetornaPrecoProduto(l.AsStr("produto"), rtl::IntToStr(Tabela()), "0",
                                           false, 0, 0));
  const double minima = l.AsFloat("margemminima");
  if (minima > 0) l.SetFloat("precominimo", custo + custo * minima / 100);
}

// --- Steps -----------------------------------------------------------------------------------

bool TForm_importaxml::ProximoPasso() {
  switch (Passo) {
    case 1: break;
    case 2:
      if (!SaiPasso2()) return false;
      break;
    case 3: SaiPasso3(); break;
    case 4: SaiPasso4(); break;
    case 5:
      if (!SaiPasso5()) return false;
      break;
    default: return false;
  }
  ++Passo;
  if (Passo == 5) ItemAtual = 0;
  return true;
}

void TForm_importaxml::PassoAnterior() {
  if (Passo > 1) --Passo;
}

void TForm_importaxml::Cancelar() {
  _cancelou = true;
  Fechou = true;
}

bool TForm_importaxml::TeclaEscape() {
  if (Passo == 1) {
    // Cancelled only once leaving is confirmed: a user who stays and finishes returns a note.
    const int r = common::CaixaMensagem(
        "Tem certeza que deseja sair do importador? Todos os dados serão perdidos.", "Sair",
        ui::mtConfirmation, {ui::mbYes, ui::mbNo});
    if (r != ui::mrNo) {
      _cancelou = true;
      Fechou = true;
    }
    return Fechou;
  }
  if (Passo >= 2 && Passo <= 4) PassoAnterior();
  return false;
}

bool TForm_importaxml::SaiPasso2() {
  struct TPar {
    int saida, entrada;
  };
  std::vector<TPar> pares;
  // Stored as the natureza codes the readers of configura_cfop expect; a pair left at 0 is
  // not stored, and an unknown CFOP keeps the user on the step.
  for (const TParCFOP& p : ParesCFOP) {
    if (p.cfop_entrada <= 0) continue;
    const int saida = NaturezaDoCFOP(rtl::IntToStr(p.cfop_saida));
    const int entrada = NaturezaDoCFOP(rtl::IntToStr(p.cfop_entrada));
    for (const auto& [codigo, cfop] : {std::pair{saida, p.cfop_saida}, {entrada, p.cfop_entrada}})
      if (codigo <= 0) {
        common::MensagemAlerta("O CFOP " + rtl::IntToStr(cfop) +
                               " não está cadastrado ou não está ativo. Verifique!");
        return false;
      }
    pares.push_back({saida, entrada});
  }
  for (const TPar& p : pares) {
    if (ExecutaSQLInteiro("select count(*) from configura_cfop where cfop_saida = :saida and"
                          " cfop_entrada = :entrada and coalesce(natureza, 0) = 0",
                          "C", {{"saida", p.saida}, {"entrada", p.entrada}}) > 0)
      continue;
    ExecutaSQL("insert into configura_cfop (uf, cfop_saida, cfop_entrada, empresa) values"
               " ('', :saida, :entrada, :empresa)",
               "E", {{"saida", p.saida}, {"entrada", p.entrada}, {"empresa", common::Cad()._empresa}});
  }
  return true;
}

void TForm_importaxml::SaiPasso3() {
  for (size_t i = 0; i < Itens.size(); ++i) {
    ItemAtual = static_cast<int>(i);
    TInseridor& l = Item();
    bool mudou = false;
    if (l.AsInt("unidade") == 0) {
      const int u = ExecutaSQLInteiro(
          "select codigo from unidade where descricao = :descricao order by codigo limit 1", "C",
          {{"descricao", rtl::UpperCase(rtl::Trim(l.AsStr("unidade_aux")))}});
      if (u > 0) {
        l.SetInt("unidade", u);
        mudou = true;
      }
    }
    if (l.AsInt("natureza") < 1) l.SetInt("natureza", NaturezaEntrada(l.AsStr("cfop_aux")));
    if (mudou) RecalculaItem();
  }
  ItemAtual = 0;
}

void TForm_importaxml::SaiPasso4() {
  common::MostraAguarde(kAguarde);
  for (size_t i = 0; i < Itens.size(); ++i) {
    ItemAtual = static_cast<int>(i);
    TInseridor& l = Item();
    if (l.AsInt("produto") >= 1) continue;
    const TProdutoEntrada p =
        LocalizaProdutoEntrada(l.AsInt("fornecedor"), l.AsStr("produto_aux"), "",
                               l.AsStr("descproduto_aux"),
                               rpHistoricoNotas | rpHistoricoCompras | rpNome);
    if (p.codigo <= 0) continue;
    LigaProduto(p, false);
    l.SetInt("unidade", p.unidade);
    if (p.cor > 0) l.SetInt("cor", p.cor);
    if (p.tamanho > 0) l.SetInt("tamanho", p.tamanho);
    RecarregaPrecos(p.codigo, true);
    PreencheGradeItem("", false);
    RecalculaItem();
  }
  ItemAtual = 0;
  common::FechaAguarde();
}

bool TForm_importaxml::SaiPasso5() {
  common::MostraAguarde(kAguarde);
  for (size_t i = 0; i < Itens.size(); ++i) {
    ItemAtual = static_cast<int>(i);
    TInseridor& l = Item();
    std::string erro;
    if (l.AsInt("unidade") == 0)
      erro = "Atenção! O produto: " + l.AsStr("descricao") +
             " está sem a UNIDADE DE CONTROLE. Verifique!";
    else if (ItemSemGrade())
      erro = "Atenção! O item " + l.AsStr("item") + " (" + l.AsStr("produto_aux") + " - " +
             l.AsStr("descproduto_aux") + ") foi vinculado ao produto " + l.AsStr("produto") +
             ", que tem grade de tamanho, e está sem COR/TAMANHO.\r\rSelecione o item na grade"
             " de baixo e clique em \"" + kBotaoCorTamanho + "\".";
    if (!erro.empty()) {
      common::FechaAguarde();
      common::MensagemFalha(erro);
      return false;
    }
  }
  const bool atualiza =
      common::Cad().parametros.FieldByName("atualizaprodutosnotaentrada").AsInteger() == 1;
  try {
    for (size_t i = 0; i < Itens.size(); ++i) {
      ItemAtual = static_cast<int>(i);
      TInseridor& l = Item();
      const int produto = l.AsInt("produto");
      if (produto < 1) {
        common::FechaAguarde();
        common::MensagemAlerta("O produto " + l.AsStr("descproduto_aux") +
                               " não está configurado.\r\rImporte o produto no passo anterior"
                               " ou selecione um produto correspondente para fazer o vinculo e"
                               " continuar com a importação.");
        return false;
      }
      const std::string ncmNota = l.AsStr("ncm_aux");
      if (!ncmNota.empty() && l.AsStr("ncm").empty())
        ExecutaSQL("update produto set grupofiscal = (select min(codigo) from grupofiscal where"
                   " ncm = :ncm) where codigo = :produto and exists (select 1 from grupofiscal"
                   " where ncm = :ncm)",
                   "E", {{"ncm", ncmNota}, {"produto", produto}});
      // Learnt only for an entry CFOP: a row towards 0 would answer later lookups with none.
      const std::string cfop = l.AsStr("cfop_aux");
      if (!rtl::Trim(cfop).empty() && l.AsInt("natureza") > 0) {
        const int saida = NaturezaDoCFOP(cfop);
        if (saida > 0 &&
            ExecutaSQLInteiro("select count(*) from configura_cfop where cfop_saida = :saida and"
                              " cfop_entrada = :entrada",
                              "C", {{"saida", saida}, {"entrada", l.AsInt("natureza")}}) == 0)
          ExecutaSQL("insert into configura_cfop (cfop_saida, cfop_entrada, empresa) values"
                     " (:saida, :entrada, :empresa)",
                     "E",
                     {{"saida", saida},
                      {"entrada", l.AsInt("natureza")},
                      {"empresa", common::Cad()._empresa}});
      }
      if (atualiza) AtualizaProduto();
      // The cost again, divided only by a unit that has a coefficient.
      const double q = l.AsFloat("quantidade");
      double custo = CustoUnitarioEntrada(q, l.AsFloat("valor"), 1, l.AsFloat("valoripi"),
                                          l.AsFloat("valoricmsst"), l.AsFloat("desconto"), 0,
                                          l.AsFloat("valfrete"));
      const double coeficiente = rtl::StrToFloatDef(
          ExecutaSQL("select coeficiente from unidade where codigo = :codigo", "C",
                     {{"codigo", l.AsInt("unidade")}}),
          0);
      if (coeficiente > 0) {
        custo /= coeficiente;
        l.SetFloat("indice", coeficiente);
      }
      l.SetFloat("custounitario", custo);
    }
  } catch (const rtl::Exception& e) {
    common::FechaAguarde();
    common::MensagemFalha("Erro ao vincular dados.Erro: " + e.Message);
    return false;
  }
  common::FechaAguarde();
  return true;
}

void TForm_importaxml::AtualizaProduto() {
  const TInseridor& l = Item();
  const int produto = l.AsInt("produto");
  auto atualiza = [produto](const char* sql, double valor) {
    if (valor > 0) ExecutaSQL(sql, "E", {{"valor", Centesimos(valor)}, {"produto", produto}});
  };
  atualiza("update produto set margemlucro = :valor where codigo = :produto",
           l.AsFloat("margemlucro_aux"));
  if (l.AsFloat("preco_venda") > 0)
    ExecutaSQL("update items_tabela set valor = :valor where produto = :produto and tabela ="
               " :tabela",
               "E",
               {{"valor", Centesimos(l.AsFloat("preco_venda"))},
                {"produto", produto},
                {"tabela", Tabela()}});
  atualiza("update produto set ponto_pedido = :valor where codigo = :produto",
           l.AsFloat("margemminima"));
  atualiza("update produto set custo1 = :valor where codigo = :produto", l.AsFloat("precominimo"));
}

// --- Step 3: units ---------------------------------------------------------------------------

void TForm_importaxml::ImportaUnidadeSelecionada(int indice) {
  if (UnidadesNaoEncontradas.empty()) {
    common::MensagemInformacao("Não existem unidades a serem importadas.");
    return;
  }
  if (indice < 0 || indice >= static_cast<int>(UnidadesNaoEncontradas.size())) return;
  const std::string unidade = UnidadesNaoEncontradas[indice];
  TCamposTela campos{{"_und", unidade}, {"codigo", "0"}};
  if (!Abre("TForm_Unidade", campos, "Cadastro de unidades")) return;
  if (ExecutaSQLInteiro("select count(*) from unidade where descricao = :descricao", "C",
                        {{"descricao", unidade}}) > 0) {
    UnidadesNaoEncontradas.erase(UnidadesNaoEncontradas.begin() + indice);
    common::MensagemInformacao("Unidade importada com sucesso!");
  }
}

void TForm_importaxml::CadastraUnidade() {
  TCamposTela campos{{"codigo", "0"}};
  Abre("TForm_Unidade", campos, "Cadastro de unidades");
}

void TForm_importaxml::AlteraUnidadeItem(int unidade) {
  if (ItemAtual < 0 || ItemAtual >= static_cast<int>(Itens.size())) return;
  Item().SetInt("unidade", unidade);
  RecalculaItem();
}

// --- Step 4: products not found --------------------------------------------------------------

void TForm_importaxml::ImportaProdutoSelecionado(int indice) {
  if (indice < 0 || indice >= static_cast<int>(ProdutosNaoEncontrados.size())) return;
  TProdutoNaoEncontrado& p = ProdutosNaoEncontrados[indice];
  if (p.importado == "SIM" &&
      common::CaixaMensagem("Produto já importado! Deseja importar novamente?", "Importar produto",
                            ui::mtConfirmation, {ui::mbYes, ui::mbNo}) != ui::mrYes)
    return;
  auto unidade = [&p] {
    return ExecutaSQLInteiro(
        "select codigo from unidade where descricao = :descricao order by codigo limit 1", "C",
        {{"descricao", p.unidade}});
  };
  int und = unidade();
  if (und <= 0 &&
      common::CaixaMensagem("A unidade de medida: \"" + p.unidade +
                                "\" não foi encontrada no sistema.\r\nDeseja cadastrar a unidade?",
                            "Cadastrar unidade", ui::mtConfirmation,
                            {ui::mbYes, ui::mbNo}) == ui::mrYes) {
    TCamposTela campos{{"_und", rtl::UpperCase(p.unidade)}, {"codigo", "0"}};
    if (Abre("TForm_Unidade", campos, "Cadastro de unidades")) und = unidade();
  }
  TCamposTela produto{{"tag", "5"},
                      {"_nome", p.nome},
                      {"_ncm", p.ncm},
                      {"_gtin", p.gtin},
                      {"_codbarra", p.cod_barra},
                      {"_cod_fornecedor", p.codigo},
                      {"_unidade", rtl::IntToStr(std::max(und, 0))},
                      {"_origem", rtl::IntToStr(rtl::StrToIntDef(p.origem, 0))}};
  if (!Abre("TForm_produto", produto, "Cadastro de produtos")) return;
  p.importado = "SIM";
}

// --- Step 5: search and links ----------------------------------------------------------------

void TForm_importaxml::PesquisaProduto(const std::string& texto) {
  PesquisaProdutoEntrada(Produtos, texto, ControlaGrade);
  FUltimaPesquisa = rtl::Trim(rtl::UpperCase(texto));
}

void TForm_importaxml::VinculaProdutoPesquisado() {
  if (ItemAtual < 0 || ItemAtual >= static_cast<int>(Itens.size()) || !Produtos.Active() ||
      Produtos.IsEmpty())
    return;
  const TProdutoEntrada p = ProdutoEntrada(Produtos.FieldByName("codigo").AsInteger());
  if (p.codigo <= 0) return;
  LigaProduto(p, true);
  TInseridor& l = Item();
  l.SetInt("cor", 0);
  l.SetInt("tamanho", 0);
  PreencheGradeItem(FUltimaPesquisa, true);
  l.SetFloat("quantidade", l.AsFloat("quantidade_aux"));
  RecarregaPrecos(p.codigo, true);
  RecalculaItem();
  if (ItemAtual + 1 < static_cast<int>(Itens.size())) ++ItemAtual;
}

void TForm_importaxml::CorTamanho() {
  if (ItemAtual < 0 || ItemAtual >= static_cast<int>(Itens.size())) return;
  const int produto = Item().AsInt("produto");
  if (produto <= 0) {
    common::MensagemAlerta("Vincule um produto ao item antes de escolher a cor/tamanho.");
    return;
  }
  if (!ProdutoTemGrade(produto)) {
    common::MensagemAlerta("O produto " + rtl::IntToStr(produto) +
                           " não possui grade de tamanho cadastrada.");
    return;
  }
  int cor = 0, tamanho = 0;
  if (EscolheCorTamanho(produto, cor, tamanho)) {
    Item().SetInt("cor", cor);
    Item().SetInt("tamanho", tamanho);
  }
}

// --- Step 6 ----------------------------------------------------------------------------------

void TForm_importaxml::DefineNatureza(int natureza) { Cabecalho.SetInt("natureza", natureza); }

void TForm_importaxml::DefineTag(int tag) { Cabecalho.SetInt("tag_contador", tag); }

void TForm_importaxml::DefineValorFrete(double valor) { Cabecalho.SetFloat("valorfrete", valor); }

void TForm_importaxml::DistribuiFrete() {
  if (Cabecalho.AsFloat("valorfrete") <= 0 || Itens.empty()) return;
  const int atual = ItemAtual;
  for (size_t i = 0; i < Itens.size(); ++i) {
    ItemAtual = static_cast<int>(i);
    RecalculaItem();
  }
  ItemAtual = atual;
}

void TForm_importaxml::AlteraTipoFrete(const std::string& freteporconta) {
  Cabecalho.SetStr("freteporconta", freteporconta);
  DistribuiFrete();
}

void TForm_importaxml::AdicionaPagamento(int formaPagto, int cartao, double valor,
                                         TCondicao condicao) {
  TInseridor p = condicao == cSemPagto ? PagamentoEntrada(0, 3, 0, 0)
                                       : PagamentoEntrada(formaPagto, condicao, valor, cartao);
  p.SetInt("nota", codigo);
  Pagamentos.push_back(std::move(p));
}

TInseridor TForm_importaxml::RetiraPagamento(int indice) {
  if (indice < 0 || indice >= static_cast<int>(Pagamentos.size())) return TInseridor("baixas_nota");
  TInseridor p = std::move(Pagamentos[indice]);
  Pagamentos.erase(Pagamentos.begin() + indice);
  return p;
}

int TForm_importaxml::Localiza(const std::string& campo) {
  static const std::pair<const char*, const char*> kTelas[] = {
      {"forma_pagto", "Form_forma_pagto"},
      {"cartao", "Form_cartoes"},
      {"natureza", "form_naturezanota"},
      {"tag", "form_tagcontador"}};
  for (const auto& [nome, tela] : kTelas) {
    if (campo != nome) continue;
    TCamposTela campos{{"codigo", "0"}};
    if (!AbreTela || !AbreTela(tela, campos)) return 0;  // the typed code stands
    const int escolhido = rtl::StrToIntDef(rtl::Trim(campos["codigo"]), 0);
    if (escolhido > 0 && campo == "natureza") DefineNatureza(escolhido);
    if (escolhido > 0 && campo == "tag") DefineTag(escolhido);
    return escolhido;
  }
  return 0;
}

std::string TForm_importaxml::DescricaoCodigo(const std::string& campo, int codigo) const {
  static const std::pair<const char*, const char*> kConsultas[] = {
      {"forma_pagto", "select descricao from forma_pagto where codigo = :codigo"},
      {"cartao", "select descricao from cartao where codigo = :codigo"},
      {"natureza", "select descricao from naturezanota where codigo = :codigo"},
      {"tag", "select descricao from tag_contador where codigo = :codigo"},
      {"cliente", "select razao from cliente where codigo = :codigo"},
      {"unidade", "select descricao from unidade where codigo = :codigo"}};
  if (codigo < 1) return "";
  for (const auto& [nome, sql] : kConsultas)
    if (campo == nome) return ExecutaSQL(sql, "C", {{"codigo", codigo}});
  return "";
}

void TForm_importaxml::Finalizar() {
  if (Cabecalho.AsInt("natureza") <= 0) {
    common::MensagemAlerta("É necessário definir uma natureza para poder continuar.");
    return;
  }
  if (!NotaCarregada) {
    common::MensagemAlerta("Nenhuma nota carregada. Selecione o arquivo XML no passo 1.");
    return;
  }
  const int natureza = Cabecalho.AsInt("natureza");
  // The entry CFOP the chosen operation nature asks for, where there is one.
  for (TItem& it : Itens) {
    const std::string cfop = it.Linha.AsStr("cfop_aux");
    if (rtl::Trim(cfop).empty()) continue;
    const std::string achado = ExecutaSQL(
        "select c.cfop_entrada from configura_cfop c join natureza n on n.codigo = c.cfop_saida"
        " where n.cod = :cfop and coalesce(n.ativo, 'S') = 'S' and c.natureza = :natureza"
        " order by c.codigo limit 1",
        "C", {{"cfop", cfop}, {"natureza", natureza}});
    const int entrada = rtl::StrToIntDef(achado, -1);
    if (entrada >= 0) it.Linha.SetInt("natureza", entrada);
  }
  for (const TItem& it : Itens) {
    if (it.Linha.AsInt("natureza") == 0) {
      common::MensagemAlerta("O produto " + it.Linha.AsStr("descricao") +
                             " está sem cfop verifique!");
      return;
    }
    if (rtl::Trim(it.Linha.AsStr("situa_tribut")).empty()) {
      common::MensagemAlerta("O produto " + it.Linha.AsStr("descricao") +
                             " está sem situação tributária verifique!");
      return;
    }
  }
  common::MostraAguarde(kAguarde);
  for (size_t i = 0; i < Itens.size(); ++i) {
    ItemAtual = static_cast<int>(i);
    RecalculaItem();
  }
  db::TConnection& conexao = common::Cad().erp;
  int novo = 0;
  conexao.StartTransaction();
  try {
    novo = Cabecalho.Exec(conexao);
    if (novo <= 0) throw rtl::Exception("Falha ao gravar cabecalho da nota.");
    for (TItem& it : Itens) {
      it.Linha.SetInt("cod_nota", novo);
      it.Linha.Exec(conexao);
    }
    GravaParcelasEPagamentos(Parcelas, Pagamentos, novo, conexao);
    conexao.Commit();
  } catch (const rtl::Exception& e) {
    conexao.Rollback();
    for (TItem& it : Itens) it.Linha.Remove("cod_nota");
    common::FechaAguarde();
    common::MensagemFalha("Erro ao salvar dados dos itens : " + e.Message);
    return;
  }
  common::FechaAguarde();
  codigo = novo;
  numero = Cabecalho.AsStr("nota");
  common::MensagemInformacao("Importação finalizada com sucesso!");
  Fechou = true;
}

}  // namespace emission
