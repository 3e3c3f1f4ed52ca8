-- The supplier-XML import wizard: the companies of the group (a note from one of them is a
-- sibling's, whose product codes carry the grade), the key and state of a purchase (an NF-e
-- already taken in by a purchase is not imported again), the product's subgroup (the colour
-- and size choices are of the subgroup) and whether an import may update products.

CREATE TABLE IF NOT EXISTS empresa (
  codigo INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  nome VARCHAR(100),
  cnpj VARCHAR(20)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- status: C cancelled; chave_nfe: the key of the supplier's NF-e the purchase came from.
ALTER TABLE compra
  ADD COLUMN IF NOT EXISTS status CHAR(1),
  ADD COLUMN IF NOT EXISTS chave_nfe VARCHAR(44),
  ADD KEY ix_compra_chave_nfe (chave_nfe);

ALTER TABLE produto
  ADD COLUMN IF NOT EXISTS subgrupo INT DEFAULT 0;

-- atualizaprodutosnotaentrada: 1 lets an entry import update the products' markup and prices.
ALTER TABLE parametros
  ADD COLUMN IF NOT EXISTS atualizaprodutosnotaentrada INT DEFAULT 0;
