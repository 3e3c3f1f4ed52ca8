#include "emission/configuracao_tributaria.h"

#include <cctype>
#include <map>
#include <optional>
#include <utility>

#include "common/dados.h"
#include "emission/item_tax_engine.h"
#include "emission/nota_fiscal.h"
#include "emission/nota_fiscal_internal.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

const char* const kCrLf = "\r\n";

bool TemDigito(const std::string& texto) {
  for (const char c : texto)
    if (std::isdigit(static_cast<unsigned char>(c))) return true;
  return false;
}

std::string MesAno() { return rtl::FormatDateTime("mm/yyyy", rtl::Date()); }

}  // namespace

std::string FisicaJuridica(const std::string& tipo, const std::string& ins_estadual) {
  if (tipo == "0") return TemDigito(ins_estadual) ? "J" : "I";
  return "F";
}

void AdicionaMensagem(std::string& obs, const std::string& mensagem,
                      const std::string& adicionamsgnota) {
  if (adicionamsgnota == "N") {
    obs = mensagem;
    return;
  }
  if (mensagem.empty()) return;
  if (rtl::StringReplace(obs, "\r", " ", rtl::rfReplaceAll).find(mensagem) != std::string::npos)
    return;
  obs += "\r" + mensagem;
}

struct TConfiguracaoTributaria::Impl {
  Impl()
      : cliente(&common::Cad().erp),
        configuracao(&common::Cad().erp),
        iss(&common::Cad().erp),
        retencao(&common::Cad().erp),
        fcp(&common::Cad().erp) {
    const detail::TParametrosEmpresa par = detail::LeParametrosEmpresa();
    uf = par.uf;
    tipoempresa = par.tipoempresa;
    adicionamsgnota = par.adicionamsgnota;
    cliente.SetSQL(
        "select c.simples, c.tipo, c.ins_estadual, c.suframa, c.consum_final, ci.uf, c.fantasia\n"
        "from cliente c left join cidade ci on ci.codigo = c.cidade where c.codigo = :cliente");
    // The four tries in one statement: the customer's state before "TT", and within each
    // the item's NCM and EX before the rows for any NCM (an item without NCM but with an
    // EX has both kinds of row with an empty NCM, so the order asks for the match itself).
    configuracao.SetSQL(
        "select * from config_tributaria\n"
        "where empresa = :empresa and (somentejuridica = :fj or somentejuridica = 'T')\n"
        "and naturezanota = :natureza and (produzido = :produzido or produzido = 'T')\n"
        "and coalesce(nullif(bonificado, ''), 'N') = :bonificado and uf in (:uf, 'TT')\n"
        "and ((coalesce(ncm, '') = :ncm and coalesce(ex, '0') = :ex)\n"
        "  or (coalesce(ncm, '') = '' and coalesce(ex, '0') = '0'))\n"
        "order by uf = 'TT', not (coalesce(ncm, '') = :ncm and coalesce(ex, '0') = :ex), codigo\n"
        "limit 1");
    iss.SetSQL(
        "select aliquota from tabela_aliquota_iss where empresa = :empresa\n"
        "and year(data) = year(current_date) and month(data) = month(current_date)\n"
        "order by data limit 1");
    retencao.SetSQL("select ir, inss, inss_retido from cliente where codigo = :cliente");
    fcp.SetSQL("select perc from uf_destinatario where uf = :uf limit 1");
  }

  // What one customer, one configuration key and one state give; read once per object.
  struct TCliente {
    bool encontrado = false;
    std::string uf, tipo, ins_estadual, consum_final, suframa, fantasia;
    bool consumidorNulo = true;
  };
  struct TConfiguracao {
    TDadosCalculoItem valores;  // only the configuration's own fields are set
    std::string mensagem;
  };
  const TCliente& Cliente(int codigo);
  const TConfiguracao* Configuracao(const TItemConfiguracao& item, const std::string& fj,
                                    const std::string& uf);
  double FcpDestino(const std::string& uf);

  db::TQuery cliente, configuracao, iss, retencao, fcp;
  std::string uf, adicionamsgnota;
  int tipoempresa = 0;
  std::map<int, TCliente> clientes;
  std::map<std::string, std::optional<TConfiguracao>> configuracoes;
  std::map<std::string, double> fcps;
};

const TConfiguracaoTributaria::Impl::TCliente& TConfiguracaoTributaria::Impl::Cliente(int codigo) {
  if (const auto i = clientes.find(codigo); i != clientes.end()) return i->second;
  TCliente c;
  cliente.Close();
  cliente.ParamByName("cliente").SetAsInteger(codigo);
  cliente.Open();
  if (!cliente.IsEmpty()) {
    const auto s = [this](const char* nome) { return cliente.FieldByName(nome).AsString(); };
    c.encontrado = true;
    c.uf = s("uf");
    c.tipo = s("tipo");
    c.ins_estadual = s("ins_estadual");
    c.consumidorNulo = cliente.FieldByName("consum_final").IsNull();
    c.consum_final = s("consum_final");
    c.suframa = s("suframa");
    c.fantasia = s("fantasia");
  }
  cliente.Close();
  return clientes.emplace(codigo, std::move(c)).first->second;
}

double TConfiguracaoTributaria::Impl::FcpDestino(const std::string& estado) {
  if (const auto i = fcps.find(estado); i != fcps.end()) return i->second;
  fcp.Close();
  fcp.ParamByName("uf").SetAsString(estado);
  fcp.Open();
  const double v = fcp.IsEmpty() ? 0 : fcp.FieldByName("perc").AsFloat();
  fcp.Close();
  return fcps.emplace(estado, v).first->second;
}

const TConfiguracaoTributaria::Impl::TConfiguracao* TConfiguracaoTributaria::Impl::Configuracao(
    const TItemConfiguracao& item, const std::string& fj, const std::string& estado) {
  const std::string bonificado = item.bonificacao == "S" ? "S" : "N";
  const std::string chave = std::to_string(item.empresa) + '|' + fj + '|' +
                            std::to_string(item.natureza) + '|' + item.produzido + '|' +
                            bonificado + '|' + estado + '|' + item.NCM + '|' + item.EX;
  if (const auto i = configuracoes.find(chave); i != configuracoes.end())
    return i->second ? &*i->second : nullptr;
  db::TQuery& q = configuracao;
  q.Close();
  q.ParamByName("empresa").SetAsInteger(item.empresa);
  q.ParamByName("fj").SetAsString(fj);
  q.ParamByName("natureza").SetAsInteger(item.natureza);
  q.ParamByName("produzido").SetAsString(item.produzido);
  q.ParamByName("bonificado").SetAsString(bonificado);
  q.ParamByName("uf").SetAsString(estado);
  q.ParamByName("ncm").SetAsString(item.NCM);
  q.ParamByName("ex").SetAsString(item.EX);
  q.Open();
  if (q.IsEmpty()) {
    q.Close();
    configuracoes.emplace(chave, std::nullopt);
    return nullptr;
  }
  TConfiguracao c;
  TDadosCalculoItem& d = c.valores;
  const auto f = [&q](const char* nome) {
    return static_cast<long double>(q.FieldByName(nome).AsFloat());
  };
  const auto s = [&q](const char* nome) { return q.FieldByName(nome).AsString(); };
  d.OrigemMercadoria = s("origem_mercadoria");
  d.CFOP = q.FieldByName("cfop").AsInteger();
  d.CST_ICMS = s("situa_tribut_icms");
  d.AliqICMS = f("icms");
  d.AliqICMSST = f("icmsst");
  d.AliqReducao = f("reducao_base_icms");
  d.AliqMargemLucro = f("margem_lucro");
  d.AliqReducaoMargem = f("reducaomargem");
  d.AliqDiferimento = f("diferimento");
  d.Pauta = f("pauta");
  d.AliqInternaProd = 0;
  d.SomaIPIBaseCalculo = s("soma_ipi_base") == "S";
  d.SomaIcmsStTotalNota = s("soma_st_nota") == "S";
  d.Beneficio = s("beneficiofiscal");
  d.CST_IPI = s("situa_tribut_ipi");
  d.AliqIPI = f("ipi");
  d.CST_PIS = s("situa_tribut_pis");
  d.CST_COFINS = s("situa_tribut_cofins");
  d.AliqPIS = f("pis");
  d.AliqCOFINS = f("cofins");
  d.AliqFCP = f("fcp");
  d.AliqFCPST = f("fcpst");
  d.AliqFCPSTRet = f("fcpstret");
  d.AliqCSLL = f("csll");
  d.CST_IBS_CBS = s("situa_tribut_ibs_cbs");
  d.cClassTrib = s("cclass_trib");
  d.AliqIBS_UF = f("ibs_uf");
  d.AliqIBS_Mun = f("ibs_mun");
  d.AliqCBS = f("cbs");
  d.PercReducaoIBS_UF = f("reducao_aliq_ibs_uf");
  d.PercReducaoIBS_Mun = f("reducao_aliq_ibs_mun");
  d.PercReducaoCBS = f("reducao_aliq_cbs");
  d.PercDifIBS_UF = f("diferimento_ibs_uf");
  d.PercDifIBS_Mun = f("diferimento_ibs_mun");
  d.PercDifCBS = f("diferimento_cbs");
  d.AdRemIBS_Mono = f("ad_rem_ibs");
  d.AdRemCBS_Mono = f("ad_rem_cbs");
  d.CodCredPres_IBS = s("cod_cred_pres_ibs");
  d.PercCredPres_IBS = f("perc_cred_pres_ibs");
  d.CodCredPres_CBS = s("cod_cred_pres_cbs");
  d.PercCredPres_CBS = f("perc_cred_pres_cbs");
  d.CST_TribReg = s("cst_regular");
  d.cClassTribReg = s("cclass_trib_regular");
  d.PercRedutorCompraGov = f("perc_redutor_gov");
  d.CST_IS = s("situa_tribut_is");
  d.cClassTribIS = s("cclass_trib_is");
  d.AliqIS = f("aliq_is");
  d.AliqIS_Espec = f("aliq_is_especifica");
  c.mensagem = s("mensagem");
  q.Close();
  return &*configuracoes.emplace(chave, std::move(c)).first->second;
}

TConfiguracaoTributaria::TConfiguracaoTributaria() : impl_(std::make_unique<Impl>()) {}
TConfiguracaoTributaria::~TConfiguracaoTributaria() = default;

TDadosCalculoItem TConfiguracaoTributaria::PreparaCalculoItem(const db::TDataSet* configItem,
                                                              const TItemConfiguracao& item,
                                                              std::string& obs, bool calcular,
                                                              TResultadoCalculoItem& resultado) {
  Impl& m = *impl_;
  TDadosCalculoItem d;

  const Impl::TCliente& c = m.Cliente(item.cliente);
  if (!c.encontrado)
    throw EConfiguracaoTributaria("Cliente não encontrado: " + std::to_string(item.cliente));
  std::string ufCliente = c.uf;
  if (ufCliente.empty() && item.tipo == 4) ufCliente = m.uf;
  if (ufCliente.empty())
    throw EConfiguracaoTributaria("UF não configurada no cliente " + std::to_string(item.cliente) +
                                  " - " + c.fantasia);
  const std::string fj = FisicaJuridica(c.tipo, c.ins_estadual);

  // The settings first, then what the customer and the item give: the two sets of fields
  // are apart, so a configuration read once serves every item that shares its key.
  if (!configItem) {
    const Impl::TConfiguracao* cfg = m.Configuracao(item, fj, ufCliente);
    if (!cfg)
      throw EConfiguracaoTributaria(std::string("Configuração tributária não encontrada!") + kCrLf +
                                    "NCM: " + item.NCM + kCrLf + "EX: " + item.EX + kCrLf +
                                    "UF: " + ufCliente + kCrLf +
                                    "Natureza: " + std::to_string(item.natureza) + kCrLf +
                                    "Produto: " + std::to_string(item.produto));
    d = cfg->valores;
    d.AdRemICMSRet = item.AdRemICMSRet;
    AdicionaMensagem(obs, cfg->mensagem, m.adicionamsgnota);
  } else {
    const db::TDataSet& q = *configItem;
    const auto f = [&q](const char* nome) {
      return static_cast<long double>(q.FieldByName(nome).AsFloat());
    };
    const auto s = [&q](const char* nome) { return q.FieldByName(nome).AsString(); };
    d.item = q.FieldByName("item").AsInteger();
    d.CST_ICMS = s("situa_tribut");
    d.AliqICMS = f("icms");
    d.AliqICMSST = f("icmsst");
    d.AliqReducao = f("reducao");
    d.AliqMargemLucro = f("margemlucro");
    d.AliqReducaoMargem = f("reducaomargem");
    d.AliqDiferimento = f("diferimento");
    d.Pauta = f("pauta");
    d.AliqInternaProd = 0;
    // "S" in this column of the item rows means that the IPI does enter the base.
    d.SomaIPIBaseCalculo = s("naosomaipibasecalculo") == "S";
    d.Beneficio = s("beneficio");
    d.SomaIcmsStTotalNota = s("soma_st_nota") == "S";
    d.CST_IPI = s("situa_tribut_ipi");
    d.AliqIPI = f("ipi");
    d.CST_PIS = s("situa_tribut_pis");
    d.CST_COFINS = s("situa_tribut_cofins");
    d.AliqPIS = f("pis");
    d.AliqCOFINS = f("cofins");
    d.AliqFCP = f("fcp");
    d.AliqFCPST = f("fcpst");
    d.AliqFCPSTRet = f("fcpstret");
    d.AdRemICMSRet = f("adremicmsret");
    d.AliqCSLL = f("csll");
    d.CST_IBS_CBS = s("cst_ibs_cbs");
    d.cClassTrib = s("cclasstrib");
    d.AliqIBS_UF = f("aliqibsuf");
    d.AliqIBS_Mun = f("aliqibsmun");
    d.AliqCBS = f("aliqcbs");
    d.PercReducaoIBS_UF = f("perredaliqibsuf");
    d.PercReducaoIBS_Mun = f("perredaliqibsmun");
    d.PercReducaoCBS = f("perredaliqcbs");
    d.PercDifIBS_UF = f("perdifibsuf");
    d.PercDifIBS_Mun = f("perdifibsmun");
    d.PercDifCBS = f("perdifcbs");
    d.AdRemIBS_Mono = f("adremibsmono");
    d.AdRemCBS_Mono = f("adremcbsmono");
    d.Adremibsreten = f("adremibsmonoret");
    d.Adremcbsreten = f("adremcbsmonoret");
    d.AdRemIBS_RetAnt = f("adremibsretant");
    d.AdRemCBS_RetAnt = f("adremcbsretant");
    d.perdifibsmono = f("perdifibsmono");
    d.perdifcbsmono = f("perdifcbsmono");
    d.CodCredPres_IBS = s("ccredpres_ibs");
    d.PercCredPres_IBS = f("percredpres_ibs");
    d.CodCredPres_CBS = s("ccredpres_cbs");
    d.PercCredPres_CBS = f("percredpres_cbs");
    d.CST_TribReg = s("cstreg");
    d.cClassTribReg = s("cclasstribeg");
    d.PercRedutorCompraGov = f("perredutorcompragov");
    d.CST_IS = s("cstis");
    d.cClassTribIS = s("cclasstribis");
    d.AliqIS = f("aliqis");
    d.AliqIS_Espec = f("aliqisespec");
  }
  d.UF = m.uf;
  d.UFDestino = ufCliente;
  d.FisicaJuridica = fj;
  d.ConsumidorFinal = c.consumidorNulo ? std::string("N") : c.consum_final;
  d.ClienteSuframa = c.suframa == "S";
  d.CodigoCliente = item.cliente;
  d.ValorUnitario = item.ValorUnitario;
  d.Quantidade = item.Quantidade;
  d.Medidaproduto = item.Medidaproduto;
  d.Desconto = item.Desconto;
  d.Despesas = item.Despesas;
  d.Frete = item.Frete;
  d.CodigoProduto = item.produto;
  d.NCM = item.NCM;
  d.EX = item.EX;
  d.Servico = item.servico == "S";
  d.SaidaEntrada = item.saidaentrada;
  d.TipoNota = item.tipo;
  d.TipoEmpresa = m.tipoempresa;
  d.Bonificacao = item.bonificacao == "S";

  if (d.Servico) {
    if (item.AliqISS > 0) {
      d.AliqISS = item.AliqISS;
    } else {
      db::TQuery& q = m.iss;
      q.Close();
      q.ParamByName("empresa").SetAsInteger(item.empresa);
      q.Open();
      if (q.IsEmpty())
        throw EConfiguracaoTributaria("Alíquota de ISS não configurada para " + MesAno());
      d.AliqISS = q.FieldByName("aliquota").AsFloat();
      q.Close();
    }
    db::TQuery& r = m.retencao;
    r.Close();
    r.ParamByName("cliente").SetAsInteger(item.cliente);
    r.Open();
    d.AliqIR = r.FieldByName("ir").AsFloat();
    d.AliqINSS = r.FieldByName("inss").AsFloat();
    d.INSSRetido = r.FieldByName("inss_retido").AsString();
    r.Close();
  }

  d.AliqFCPUFDest = m.FcpDestino(ufCliente);

  if (calcular) CalculaItem(d, resultado);
  return d;
}

void TNotaFiscal::CarregaTributacaoGrupoFiscal(
    const std::string& cliente, const std::string& produto, const std::string& naoUsado,
    const std::string& servico, const std::string& cfop_cliente, const std::string& grupofiscal,
    const std::string& produzido, const std::string& bonificado, double aliquotaiss, int tipo_) {
  (void)naoUsado;
  naosomaipibasecalculo.clear();
  origem_mercadoria = "0";
  const detail::TParametrosEmpresa par = detail::LeParametrosEmpresa();
  db::TConnection& conexao = ConexaoNota();

  db::TQuery c(&conexao);
  c.SetSQL(
      "select ci.uf, c.simples, c.tipo, c.ins_estadual, c.fantasia, c.suframa from cliente c\n"
      "left join cidade ci on ci.codigo = c.cidade where c.codigo = :cliente");
  c.ParamByName("cliente").SetAsInteger(rtl::StrToIntDef(cliente, 0));
  c.Open();
  std::string uf = c.FieldByName("uf").AsString();
  if (uf.empty() && tipo_ == 4) uf = par.uf;
  simples = c.FieldByName("simples").AsString();
  const std::string tipoCliente = c.FieldByName("tipo").AsString();
  const std::string classe = tipoCliente == "0"
                                 ? FisicaJuridica("0", c.FieldByName("ins_estadual").AsString())
                             : tipoCliente == "1" ? "F"
                                                  : "";
  if (uf.empty())
    throw ENotaFiscal("Atenção! UF não configurado no cliente " + cliente + " - " +
                      c.FieldByName("fantasia").AsString() + "!");
  if (grupofiscal.empty())
    throw ENotaFiscal("Atenção! Grupo fiscal não configurado no produto " + produto + "!");

  db::TQuery q(&conexao);
  q.SetSQL(
      "select * from config_tributo_nota\n"
      "where empresa = :empresa and (somentejuridica = :fj or somentejuridica = 'T')\n"
      "and cfop_cliente = :cfop and (produzido = :produzido or produzido = 'T')\n"
      "and coalesce(nullif(bonificado, ''), 'N') = :bonificado\n"
      "and grupofiscal in (:grupo, 0) and uf in (:uf, 'TT')\n"
      "order by uf = 'TT', grupofiscal = 0, codigo\nlimit 1");
  q.ParamByName("empresa").SetAsInteger(_empresa);
  q.ParamByName("fj").SetAsString(classe);
  q.ParamByName("cfop").SetAsInteger(rtl::StrToIntDef(cfop_cliente, 0));
  q.ParamByName("produzido").SetAsString(produzido);
  q.ParamByName("bonificado").SetAsString(bonificado == "S" ? "S" : "N");
  q.ParamByName("grupo").SetAsInteger(rtl::StrToIntDef(grupofiscal, 0));
  q.ParamByName("uf").SetAsString(uf);
  q.Open();
  if (q.IsEmpty())
    throw ENotaFiscal(std::string("Configuração tributária não encontrada!") + kCrLf +
                      "Grupo fiscal: " + grupofiscal + kCrLf + "UF: " + uf + kCrLf +
                      "Produto: " + produto);

  const auto f = [&q](const char* nome) { return q.FieldByName(nome).AsFloat(); };
  const auto i = [&q](const char* nome) { return q.FieldByName(nome).AsInteger(); };
  origem_mercadoria = q.FieldByName("origem_mercadoria").AsString();
  cfop = i("cfop");
  tabelabeneficiofiscal = i("beneficiofiscal");
  // One rate column: the ISS of a service, the ICMS of goods; the other rate is none.
  const bool ehServico = servico == "S";
  iss = ehServico ? f("icms") : 0;
  icms = ehServico ? 0 : f("icms");
  if (ehServico) {
    if (aliquotaiss > 0) {
      iss = aliquotaiss;
    } else {
      db::TQuery t(&conexao);
      t.SetSQL(
          "select aliquota from tabela_aliquota_iss where empresa = :empresa\n"
          "and year(data) = year(current_date) and month(data) = month(current_date)\n"
          "order by data limit 1");
      t.ParamByName("empresa").SetAsInteger(_empresa);
      t.Open();
      if (t.IsEmpty())
        throw ENotaFiscal("A tabela de aliquota do ISS não está preenchida para " + MesAno() +
                          ". Favor preencher para poder continuar!");
      iss = t.FieldByName("aliquota").AsFloat();
    }
  }
  ipi = f("ipi");
  naosomaipibasecalculo = q.FieldByName("naosomaipibasecalculo").AsString();
  icmsst = f("icmsst");
  margem = f("margem_lucro");
  reducao = f("reducao_base_icms");
  reducaomargem = f("reducaomargem");
  diferimento = f("diferimento");
  pauta = f("pauta");
  fcp = f("fcp");
  fcpst = f("fcpst");
  fcpstret = f("fcpstret");
  pis = f("pis");
  cofins = f("cofins");
  csll = f("csll");
  aliquotainternaprod = f("aliquotainternaprod");
  st_icms = i("situa_tribut_icms");
  st_cofins = i("situa_tribut_cofins");
  st_pis = i("situa_tribut_pis");
  st_ipi = i("situa_tribut_ipi");
  AdicionaMensagemObs(q.FieldByName("mensagem").AsString());
}

}  // namespace emission
