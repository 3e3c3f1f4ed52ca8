// What the layouts of CrediSIS, Ailos and Banco da Amazônia share: the motive tables of
// CrediSIS and Banco da Amazônia, the CNAB 240 detail reader of the three, the CNAB 240 header
// reader of the first and last, and the CNAB 400 return reader of the "convênio" layout.
#include "boleto/banco_class_internal.h"

#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TMotivo kLiquidacaoConvenio[] = {
    {1, "01-Liquidação normal"},
    {2, "02-Liquidação parcial"},
    {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"},
    {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"},
    {9, "09-Liquidação em cartório"},
};

constexpr TMotivo kBaixaConvenio[] = {
    {0, "00-Solicitada pelo cliente"},
    {14, "14-Protestado"},
    {15, "15-Título Excluído"},
    {18, "18-Por alteração de carteira"},
    {19, "19-Débito automático"},
    {31, "31-Liquidado anteriormente"},
    {32, "32-Habilitado em processo"},
    {33, "33-Incobrável por nosso intermédio"},
    {34, "34-Transferido para créditos em liquidação"},
    {46, "46-Por alteração da variação"},
    {47, "47-Por alteração da variação"},
    {51, "51-Acerto"},
    {90, "90-Baixa automática"},
};

constexpr TMotivo kComandoRecusadoConvenio[] = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo/só admissível na carteira"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador (só admissível em cobrança simples - carteiras 11 e 17)"},
    {15, "15-Título sacado contra órgão do Poder Público (só admissível na carteira 11 e sem ordem de protesto)"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereço do cliente não informado (ECT)"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido (seu número)"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereço não informado"},
    {30, "30-Registro de título já liquidado (carteira 17 tipo 4)"},
    {31, "31-Número do borderô inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Número da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior à data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {43, "43-Código de unidade variável incompatível com a data de emissão do título"},
    {44, "44-Dados para débito ao sacado inválidos"},
    {45, "45-Carteira/variação encerrada"},
    {46, "46-Convênio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompatível com a carteira"},
    {51, "51-Código do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra na situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompatível com a carteira"},
    {58, "58-Impossível a transferência para a carteira indicada"},
    {59, "59-Título vencido em transferência para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de débito inválida para o código de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passível de débito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar - não pode ser encaminhado a cartório"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "66-Título/carne rejeitado"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de juros inválido"},
    {70, "70-Título já se encontra isento de juros"},
    {71, "71-Código de juros inválido"},
    {72, "72-Prefixo da agência cobradora inválido"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (desconto/vendor)"},
    {75, "75–Quantidade de dias do prazo limite para recebimento de título vencido inválida"},
    {76, "76–Título excluído automaticamente por decurso de prazo CIOPE (desconto/vendor)"},
    {77, "77–Título vencido transferido para a conta 1 - carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};

constexpr TMotivo kEntradaConfirmadaConvenio[] = {
    {0, "00-Por meio magnético"},
    {11, "11-Por via convencional"},
    {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"},
    {18, "18-Por alteração de carteira"},
};

constexpr TMotivo kTipoCobrancaConvenio[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"},
};

// Segment U of the three banks: the amounts of columns 18-137 (received at 78-92) and the
// occurrence and credit dates.
void LerSegmentoUConvenio(const TLinhasRetorno& retorno, std::string_view linha, TRUViTitulo& t) {
  t.ValorMoraJuros = Valor(linha, 18, 32).ToDouble();
  t.ValorDesconto = Valor(linha, 33, 47);
  t.ValorAbatimento = Valor(linha, 48, 62);
  t.ValorIOF = Valor(linha, 63, 77);
  t.ValorRecebido = Valor(linha, 78, 92);
  t.ValorOutrasDespesas = Valor(linha, 108, 122);
  t.ValorOutrosCreditos = Valor(linha, 123, 137);
  t.DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
  t.DataCredito = Data(retorno, linha, 146, 148, 150, 4);
}

constexpr TLeituraRetorno400 kLeituraConvenio6{
    .InicioCodigoCedente = 41, .FimCodigoCedente = 46, .InicioNumeroArquivo = 101, .FimNumeroArquivo = 107,
    .TiposDetalhe = "1", .InicioSeuNumero = 38, .ColunaMotivo = 81, .LiquidacaoComZeros = false,
    .InicioNossoNumero = 63, .FimNossoNumero = 73, .InicioValorRecebido = 254, .TamanhoNossoNumero = 11,
    .CedenteSempre = false, .ConvenioDoCodigo = true,
};

constexpr TLeituraRetorno400 kLeituraConvenio7{
    .InicioCodigoCedente = 150, .FimCodigoCedente = 156, .InicioNumeroArquivo = 101, .FimNumeroArquivo = 107,
    .TiposDetalhe = "71", .InicioSeuNumero = 39, .ColunaMotivo = 87, .LiquidacaoComZeros = true,
    .InicioNossoNumero = 71, .FimNossoNumero = 80, .InicioValorRecebido = 254, .TamanhoNossoNumero = 20,
    .CedenteSempre = false, .ConvenioDoCodigo = true,
};

}  // namespace

const TLeituraRetorno400& LeituraConvenio400(const std::string& convenio) {
  return rtl::Trim(convenio).size() > 6 ? kLeituraConvenio7 : kLeituraConvenio6;
}

const std::span<const TMotivo> kMotivosLiquidacaoConvenio = kLiquidacaoConvenio;
const std::span<const TMotivo> kMotivosComandoRecusadoConvenio = kComandoRecusadoConvenio;
const std::span<const TMotivo> kMotivosEntradaConfirmadaConvenio = kEntradaConfirmadaConvenio;
const std::span<const TMotivo> kMotivosTipoCobrancaConvenio = kTipoCobrancaConvenio;

std::string MotivoBaixaConvenio(TRUViLayoutRemessa layout, int motivo) {
  if (motivo == 15 && layout == c400) return "15-Protestado";
  return TextoMotivo(kBaixaConvenio, motivo);
}

std::string TextoMotivo(std::span<const TMotivo> tabela, int motivo) {
  const TMotivo* m = ProcurarMotivo(tabela, motivo);
  return m ? std::string(m->Texto) : std::string();
}

std::string MotivoComCodigo(std::span<const TMotivo> tabela, int motivo) {
  const TMotivo* m = ProcurarMotivo(tabela, motivo);
  return m ? rtl::IntToStrZero(motivo, 2) + "-" + std::string(m->Texto) : std::string();
}

const TCampoCnab& CampoDaColuna(std::span<const TCampoCnab> campos, int coluna) {
  for (const TCampoCnab& c : campos)
    if (c.Inicio <= coluna && coluna <= c.Fim) return c;
  throw rtl::Exception("Nenhum campo do registro na coluna " + std::to_string(coluna));
}

std::string InscricaoCedente240(const TRUViCedente& cedente, const std::string& banco) {
  switch (cedente.TipoInscricao) {
    case pFisica: return "1";
    case pJuridica: return "2";
    default:
      throw ERUViBoleto("O " + banco + " só tem código de inscrição para o cedente pessoa física ou jurídica (TipoInscricao)"
                        " no campo \"" + std::string(CampoDaColuna(kHeaderArquivoFebraban240, 18).Nome) +
                        "\" (posição 18) dos headers");
  }
}

std::string EmissaoDistribuicao240(TRUViResponEmissao responsavel, const std::string& banco) {
  switch (responsavel) {
    case tbCliEmite: return "22";
    case tbBancoEmite: return "11";
    case tbBancoReemite: return "41";
    case tbBancoNaoReemite: return "52";
    default:
      throw ERUViBoleto("O " + banco + " não tem código de emissão e distribuição para o boleto pré-emitido pelo "
                        "banco (ResponEmissao tbBancoPreEmite) no campo \"" +
                        std::string(CampoDaColuna(kSegmentoPFebraban240, 61).Nome) + "\" (posições 61-62) do segmento P");
  }
}

std::string DiasQueCabem(int64_t dias, const TCampoCnab& campo, std::string_view propriedade) {
  std::string texto = std::to_string(dias);
  if (static_cast<int>(texto.size()) > campo.Largura())
    throw ERUViBoleto(std::string(propriedade) + " de " + texto + " dias não cabe no campo \"" +
                      std::string(campo.Nome) + "\" (posições " + std::to_string(campo.Inicio) + "-" +
                      std::to_string(campo.Fim) + ", " + std::to_string(campo.Largura()) + " dígitos)");
  return texto;
}

std::string DescricaoDoTipoListado(const TTabelaOcorrencias& tabela, TRUViLayoutRemessa layout,
                                   TRUViTipoOcorrencia tipo) {
  if (tipo == toTipoOcorrenciaNenhum) return "";
  const std::span<const TOcorrenciaBanco> partes[] = {layout == c240 ? tabela.Cnab240 : tabela.Cnab400, tabela.Comum};
  const auto descrever = [&](int codigo) {
    for (const auto& linhas : partes)
      for (const TOcorrenciaBanco& o : linhas)
        if (o.Codigo == codigo && !o.Descricao.empty()) return std::string(o.Descricao);
    return std::string();
  };
  for (const bool escrita : {true, false})
    for (const auto& linhas : partes)
      for (const TOcorrenciaBanco& o : linhas)
        if ((escrita ? o.Escrita : o.Leitura) == tipo) return descrever(o.Codigo);
  return "";
}

int IndiceTitulo(TRUViTitulo& titulo) {
  const TListadeBoletos& lista = titulo.RUViBoleto().ListadeBoletos();
  for (int i = 0; i < lista.Count(); ++i)
    if (&lista[i] == &titulo) return i;
  return -1;
}

std::string BrancosEsquerda(const std::string& s, int n) { return rtl::PadLeft(s, n, ' '); }

std::string CampoAgenciaConta(const TRUViCedente& cedente, std::string_view separador) {
  return cedente.Agencia() + "-" + cedente.AgenciaDigito + std::string(separador) +
         std::to_string(rtl::StrToInt64Def(cedente.Conta(), 0)) + "-" + cedente.ContaDigito;
}

std::string Brancos(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

std::string DigitoOuZero(const std::string& digito) { return rtl::PadRight(digito, 1, '0'); }

std::string CodigoEspecie(std::span<const TEspecieBanco> tabela, const std::string& especie) {
  const TEspecieBanco* e = ProcurarEspecie(tabela, especie);
  return e ? std::string(e->Codigo) : especie;
}

void AdicionarMotivoRetorno(TRUViBancoClass& banco, TRUViTitulo& titulo, std::string_view campo) {
  std::string motivo(campo);
  if (rtl::Trim(motivo).empty()) motivo = "00";
  titulo.MotivoRejeicaoComando.Add(motivo);
  const int numero = rtl::StrIsNumber(motivo) ? rtl::StrToInt(motivo) : -1;
  titulo.DescricaoMotivoRejeicaoComando.Add(
      numero < 0 ? std::string() : banco.CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal.Tipo, numero));
}

void LerDetalhes240(TRUViBancoClass& banco, const TLinhasRetorno& retorno, const TLeituraDetalhes240& leitura) {
  TRUViBoleto& boleto = banco.RUViBanco().RUViBoleto();
  boleto.ListadeBoletos().Clear();
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 8, 8) != "3") continue;
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento != "T") {
      // A U line (or, where the bank says so, any other) fills the title of the T before it.
      if (titulo && (segmento == "U" || leitura.OutrosSegmentosComoU)) LerSegmentoUConvenio(retorno, linha, *titulo);
      continue;
    }
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    titulo = &t;
    t.SeuNumero = Texto(linha, 106, 130);
    t.NumeroDocumento = Texto(linha, 59, 73);
    t.SetCarteira(Texto(linha, 58, 58));
    t.SetVencimento(Data(retorno, linha, 74, 76, 78, 4));
    t.SetValorDocumento(Valor(linha, 82, 96));
    t.SetNossoNumero(Texto(linha, leitura.InicioNossoNumero, leitura.FimNossoNumero));
    t.ValorDespesaCobranca = Valor(linha, 199, 213);
    t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
    for (int coluna = 214; coluna <= 222; coluna += 2) {
      const std::string_view motivo = Coluna(linha, coluna, coluna + 1);
      if (!rtl::Trim(std::string(motivo)).empty()) AdicionarMotivoRetorno(banco, t, motivo);
    }
    if (leitura.DocumentoDoNossoNumero && rtl::Trim(t.NumeroDocumento).empty()) t.NumeroDocumento = t.NossoNumero();
  }
}

void LerHeader240Convenio(TRUViBancoClass& banco, const TLinhasRetorno& retorno, int fimConvenio) {
  TRUViBoleto& boleto = banco.RUViBanco().RUViBoleto();
  TRUViCedente& cedente = boleto.Cedente();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 1, 3, -1) != banco.Numero()) banco.RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string documento = Documento(Texto(header, 19, 32));
  std::string convenio = SemZerosEsquerda(TextoTrim(header, 33, fimConvenio));
  if (convenio.empty() && !TextoTrim(header, 33, fimConvenio).empty()) convenio = "0";
  if (!boleto.LeCedenteRetorno && documento != Documento(cedente.CNPJCPF()))
    throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
  // The kind first: the document setter reads it to tell a CPF from a CNPJ.
  cedente.TipoInscricao = Inteiro(header, 18, 18) == 1 ? pFisica : pJuridica;
  if (!boleto.LeCedenteRetorno) return;
  cedente.NomeCedente = TextoTrim(header, 73, 102);
  banco.DocumentoCedenteRetorno(documento);
  cedente.Convenio = rtl::Trim(convenio);
  cedente.SetAgencia(TextoTrim(header, 53, 57));
  cedente.AgenciaDigito = TextoTrim(header, 58, 58);
  cedente.SetConta(TextoTrim(header, 59, 70));
  cedente.ContaDigito = TextoTrim(header, 71, 71);
}

void LerRetorno400Convenio(TRUViBancoClass& banco, const TLinhasRetorno& retorno, const TLeituraRetorno400& l) {
  TRUViBoleto& boleto = banco.RUViBanco().RUViBoleto();
  TRUViCedente& cedente = boleto.Cedente();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != banco.Numero()) banco.RetornoDeOutroBanco();
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string agencia = TextoTrim(header, 27, 30);
  const std::string agenciaDigito = Texto(header, 31, 31);
  const std::string conta = TextoTrim(header, 32, 39);
  const std::string contaDigito = Texto(header, 40, 40);
  const std::string codigo = TextoTrim(header, l.InicioCodigoCedente, l.FimCodigoCedente);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, l.InicioNumeroArquivo, l.FimNumeroArquivo));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  banco.ValidarDadosRetorno(agencia, conta);
  if (boleto.LeCedenteRetorno || l.CedenteSempre) {
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = agenciaDigito;
    cedente.SetConta(conta);
    cedente.ContaDigito = contaDigito;
    cedente.CodigoCedente = codigo;
    if (boleto.LeCedenteRetorno && l.ConvenioDoCodigo) cedente.Convenio = codigo;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view tipo = Coluna(linha, 1, 1);
    if (tipo.size() != 1 || l.TiposDetalhe.find(tipo[0]) == std::string_view::npos) continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, l.InicioSeuNumero, l.InicioSeuNumero + 24);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int codigoOcorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = banco.CodOcorrenciaToTipo(codigoOcorrencia);
    switch (codigoOcorrencia) {
      case 5: case 6: case 7: case 8: case 15: case 46:
        t.CodigoLiquidacao = l.LiquidacaoComZeros ? Texto(linha, 109, 110) : std::to_string(codigoOcorrencia);
        t.CodigoLiquidacaoDescricao = banco.TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        break;
      default: break;
    }
    if ((codigoOcorrencia >= 2 && codigoOcorrencia <= 10) ||
        (l.MotivoEm85e86 && (codigoOcorrencia == 85 || codigoOcorrencia == 86)))
      AdicionarMotivoRetorno(banco, t, Coluna(linha, l.ColunaMotivo, l.ColunaMotivo + 1));
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.ValorRecebido = Valor(linha, l.InicioValorRecebido, l.InicioValorRecebido + 12);
    // The carteira before the own number: it may decide the own number's size.
    t.SetCarteira(Texto(linha, 107, 108));
    t.SetNossoNumero(Texto(linha, l.InicioNossoNumero, l.FimNossoNumero));
    t.ValorDespesaCobranca = Valor(linha, 182, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    if (Inteiro(linha, 176, 181) != 0) t.DataCredito = Data(retorno, linha, 176, 178, 180, 2);
  }
}

}  // namespace boleto
